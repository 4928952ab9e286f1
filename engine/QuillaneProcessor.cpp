/*
 * Runs the wind harp around its string engine. The constructor points each table row at a value
 * source and hands the engine defaults and a callback for varied notes. Each block refills the
 * engine's settings and block values from those sources, then renders the buffer in pieces cut at
 * MIDI events. The chosen source's id is saved with the state.
 */
#include "engine/QuillaneProcessor.h"

#include "engine/RoomReverb.h"
#include "processor/FactoryPresets.h"
#include "sources/SourceIds.h"

namespace quillane
{
namespace
{
const juce::Identifier sourceProperty { "source" };
constexpr int maxSourceRedraws = 16;
constexpr float percent = 0.01f;
} // namespace

QuillaneProcessor::QuillaneProcessor()
    : BaseProcessor (createParameterLayout(),
                     "the sample is the wind, your notes are the strings",
                     accent,
                     getFactoryPresets(),
                     tailLengthSeconds),
      sourcePicker (*this, defaultBuiltinSource)
{
    excludeFromRandom ({ "volume", "tune" });

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& declaration = parameterTable[i];
        const auto* raw = parameterState.getRawParameterValue (declaration.id);
        // A parameter the vary engine indexes reads its effective value and keeps that index for
        // per-note draws; any other reads the raw parameter and stores -1, which settingValue
        // treats as never varied.
        const int varyIndex = vary.indexOfParameter (declaration.id);
        const auto* effective = varyIndex >= 0 ? effectiveValueAt (varyIndex) : nullptr;
        settingSources[static_cast<size_t> (i)] = effective != nullptr ? effective : raw;
        settingVaryIndices[static_cast<size_t> (i)] = effective != nullptr ? varyIndex : -1;

        // A block value shares its row's source, so it also follows the effective value where
        // there is one.
        if (declaration.block != BlockValue::none)
            blockSources[static_cast<size_t> (declaration.block)] = settingSources[static_cast<size_t> (i)];
    }

    engine = std::make_unique<StringEngine>();
    engine->settings = defaultSettings();
    engine->vary = &vary;
    // Refills every setting; those with a vary index are offset from their raw value by the draw.
    engine->settingsCallback = [this] (Settings& settings, const qm::vary::Draw& draw) { readSettings (settings, &draw); };
    postStartingSnapshot();
}

QuillaneProcessor::~QuillaneProcessor()
{
    // Destroys the engine before displayFrames, which is declared later and so would otherwise go
    // first.
    engine.reset();
}

void QuillaneProcessor::prepareToPlay (double sampleRate, int)
{
    engine->prepare (static_cast<float> (sampleRate));
    displayFrames.frameClockRate = sampleRate;
}

void QuillaneProcessor::reset()
{
    engine->reset();
}

void QuillaneProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();
    // Cleared first, so a block that returns before rendering is silence.
    buffer.clear();

    engine->wind = sourcePicker.sampleSlot.beginBlock();

    // Without prepareToPlay the reverb has no buffers: the block stays silent.
    if (! engine->prepared)
        return;

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);

    readSettings (engine->settings, nullptr);

    auto block = [this] (BlockValue value) { return blockSources[static_cast<size_t> (value)]->load (std::memory_order_relaxed); };
    const float tone = juce::jlimit (0.0f, 1.0f, block (BlockValue::tone) * percent);
    const float size = block (BlockValue::size) * percent;
    // Tone 0..1 becomes 400 Hz times 50 to its power: 0 gives 400 Hz, the default 0.85 about 11
    // kHz, 1 gives 20 kHz.
    engine->toneCutoff = 400.0f * std::pow (50.0f, tone);
    engine->reverbMix = juce::jlimit (0.0f, 1.0f, block (BlockValue::space) * percent);
    engine->reverb.setParameters (roomReverbSettings (size));
    // Decibels to gain: 0 dB is 1, -36 dB about 0.016, +6 dB about 2.
    engine->volumeGain = std::pow (10.0f, block (BlockValue::volume) / 20.0f);

    int done = 0;
    // Renders up to each event's position, then applies the event, so a note starts on its own
    // sample; positions are clamped to 0..n, and events sharing a position render nothing between
    // them.
    for (const auto event : midi)
    {
        const int position = juce::jlimit (0, n, event.samplePosition);
        if (position > done)
        {
            engine->render (left + done, right + done, position - done);
            done = position;
        }
        engine->handleMidi (event.data, event.numBytes);
    }

    if (done < n)
        engine->render (left + done, right + done, n - done);

    displayFrames.writeAfterBlock (*engine, n);
}

//==============================================================================
float QuillaneProcessor::settingValue (int sourceIndex, const qm::vary::Draw* draw) const noexcept
{
    const auto* source = settingSources[static_cast<size_t> (sourceIndex)];

    if (draw == nullptr)
        return source->load (std::memory_order_relaxed);

    const int index = settingVaryIndices[static_cast<size_t> (sourceIndex)];
    if (index < 0)
        return source->load (std::memory_order_relaxed);

    // Each note varies around the parameter's own value, not around the block's draw.
    return vary.applyOffset (index, rawValueAt (index)->load (std::memory_order_relaxed), draw->offsets);
}

void QuillaneProcessor::readSettings (Settings& s, const qm::vary::Draw* draw) const noexcept
{
    // Rows that only feed block values are skipped; renderBlock reads those.
    for (int i = 0; i < numParameters; ++i)
        if (parameterTable[i].feedsSetting())
            writeSetting (parameterTable[i], settingValue (i, draw), s);
}

//==============================================================================
void QuillaneProcessor::writeExtra (juce::ValueTree& extra)
{
    extra.setProperty (sourceProperty, sourcePicker.getCurrentId(), nullptr);
}

void QuillaneProcessor::readExtra (const juce::ValueTree& extra)
{
    if (extra.isValid())
        sourcePicker.read (extra, sourceProperty);
}

void QuillaneProcessor::randomizeSource (int, juce::Random& rng)
{
    sourcePicker.rescanLibrary();

    const auto ids = sourcePicker.listSourceIds();
    const int n = ids.size();
    const auto current = sourcePicker.getCurrentId();
    auto id = ids[rng.nextInt (juce::jmax (n, 1))];

    // With more than one source, redraws up to maxSourceRedraws times while the pick equals the
    // current one, so the same source can still come back.
    for (int attempt = 0; n > 1 && id == current && attempt < maxSourceRedraws; ++attempt)
        id = ids[rng.nextInt (n)];

    sourcePicker.setInternal (id);
}

void QuillaneProcessor::applyProgramExtra (int program)
{
    int builtin = defaultBuiltinSource;
    const auto rows = makeFactoryPresets();

    // Program k takes factory row k - 1; program 0 or past the last row keeps the default built-in
    // source.
    if (program >= 1 && program <= static_cast<int> (rows.size()))
        builtin = rows[static_cast<size_t> (program - 1)].builtinSource;

    sourcePicker.setInternal (ambient::makeBuiltinId (builtin));
}
} // namespace quillane
