#include "engine/QuillaneProcessor.h"

#include "processor/FactoryPresets.h"

namespace quillane
{
namespace
{
const juce::Identifier sourceProperty { "source" };
constexpr int maxSourceRedraws = 16;
constexpr int numBodies = 3;
constexpr int numCourses = 4;
constexpr float percent = 0.01f;

juce::String builtinId (int index)
{
    return "builtin:" + juce::String (index);
}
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
        const auto* raw = parameterState.getRawParameterValue (parameterIds[i]);
        const int varyIndex = vary.indexOfParameter (parameterIds[i]);
        const auto* effective = varyIndex >= 0 ? effectiveValueAt (varyIndex) : nullptr;
        settingSources[static_cast<size_t> (i)] = effective != nullptr ? effective : raw;
    }

    engine = std::make_unique<StringEngine>();
    engine->vary = &vary;
    engine->settingsCallback = [this] (Settings& settings, const qm::vary::Draw& draw) { readSettings (settings, &draw); };
}

QuillaneProcessor::~QuillaneProcessor()
{
    engine.reset();
}

void QuillaneProcessor::prepareToPlay (double sampleRate, int)
{
    engine->sampleRate = static_cast<float> (sampleRate);
    engine->reset();
    displayFrames.frameClockRate = sampleRate;
}

void QuillaneProcessor::reset()
{
    engine->reset();
}

juce::AudioProcessorEditor* QuillaneProcessor::createEditor()
{
    return BaseProcessor::createEditor();
}

void QuillaneProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
    readSettings (engine->settings, nullptr);
}

//==============================================================================
float QuillaneProcessor::settingValue (int sourceIndex, const qm::vary::Draw* draw) const noexcept
{
    const auto* source = settingSources[static_cast<size_t> (sourceIndex)];

    if (draw == nullptr)
        return source->load (std::memory_order_relaxed);

    const int index = indexOfEffectiveValue (source);
    if (index < 0)
        return source->load (std::memory_order_relaxed);

    // Each note varies around the parameter's own value, not around the block's draw.
    return vary.applyOffset (index, rawValueAt (index)->load (std::memory_order_relaxed), draw->offsets);
}

void QuillaneProcessor::readSettings (Settings& s, const qm::vary::Draw* draw) const noexcept
{
    auto v = [this, draw] (int i) { return settingValue (i, draw); };

    s.body = juce::jlimit (0, numBodies - 1, static_cast<int> (v (0)));
    s.course = juce::jlimit (0, numCourses - 1, static_cast<int> (v (1)));
    s.decay = v (2);
    s.bright = v (3) * percent;
    s.bloom = v (4);
    s.position = v (5) * percent;
    s.length = v (6);
    s.speed = v (7);
    s.color = v (8) * percent;
    s.noise = v (9) * percent;
    s.zeph = v (10) * percent;
    s.sympathy = v (11) * percent;
    s.air = v (12) * percent;
    s.release = v (13);
    s.detune = v (14);
    s.velsens = v (15) * percent;
    s.tune = v (16);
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

    for (int attempt = 0; n > 1 && id == current && attempt < maxSourceRedraws; ++attempt)
        id = ids[rng.nextInt (n)];

    sourcePicker.setInternal (id);
}

void QuillaneProcessor::applyProgramExtra (int program)
{
    int builtin = defaultBuiltinSource;
    const auto rows = makeFactoryPresets();

    if (program >= 1 && program <= static_cast<int> (rows.size()))
        builtin = rows[static_cast<size_t> (program - 1)].builtinSource;

    sourcePicker.setInternal (builtinId (builtin));
}
} // namespace quillane
