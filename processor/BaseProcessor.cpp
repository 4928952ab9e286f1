/*
 * Shared base of the instrument processors. It creates a stereo-output processor with parameter
 * state, a preset list headed by "Init", and one raw and one effective atomic value per parameter.
 * Parameter changes from the host or the UI arrive through parameterValueChanged and rewrite the
 * effective value. Each audio block first fixes the input channels, draws fresh vary offsets on
 * the first note-on when vary is active, and recomputes every effective value before the
 * subclass's renderBlock reads them. Program changes go through undoable and report to the host.
 */
#include "processor/BaseProcessor.h"

#include "processor/StateIds.h"

namespace ambient
{
namespace
{
constexpr uint32_t drawSeedMix = 0x5BD1E995u;
constexpr uint32_t drawSeedFallback = 0x9E3779B9u;

// XORs the tick count with a constant and swaps in a fixed value whenever that result is 0, so the
// generator is never seeded with 0.
uint32_t seedForBlockDraws()
{
    auto seed = static_cast<uint32_t> (juce::Time::getHighResolutionTicks()) ^ drawSeedMix;
    return seed != 0 ? seed : drawSeedFallback;
}

bool isNoteOnWithVelocity (const juce::MidiMessageMetadata& event) noexcept
{
    // Only the status and velocity bytes are read, and the velocity only when it is there.
    if (event.numBytes < 3)
        return false;

    // Status 0x90–0x9F is note-on on any of the 16 channels; velocity 0 is skipped because MIDI
    // treats it as note-off.
    const auto status = event.data[0];
    return status >= 0x90 && status <= 0x9F && event.data[2] != 0;
}
} // namespace

BaseProcessor::BaseProcessor (juce::AudioProcessorValueTreeState::ParameterLayout&& layout,
                              juce::String taglineText,
                              juce::uint32 accent,
                              std::vector<FactoryPreset>&& instrumentPresets,
                              double tail)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      drawRng (seedForBlockDraws()),
      parameterState (*this, nullptr, stateIds::params, std::move (layout)),
      tagline (std::move (taglineText)),
      accentColour (accent),
      tailSeconds (tail)
{
    // "Init" is always program 0. It has no values, so applyProgram sets every parameter to its
    // default.
    presets.push_back ({ "Init", {} });
    for (auto& preset : instrumentPresets)
        presets.push_back (std::move (preset));

    excludeFromRandom ({ "output", "gain", "volume", "mix" });
    parameterState.state.setProperty (stateIds::randomAmount, static_cast<double> (defaultRandomAmount), nullptr);

    vary.rebuildParameters (*this);

    const auto& parameters = getParameters();
    rawValues.reserve (static_cast<size_t> (parameters.size()));
    effectiveValues.reserve (static_cast<size_t> (parameters.size()));

    // Both vectors are indexed exactly like getParameters(). A non-ranged parameter gets a null
    // raw pointer and an effective value fixed at 0.
    for (int i = 0; i < parameters.size(); ++i)
    {
        const std::atomic<float>* raw = nullptr;
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);

        if (ranged != nullptr)
            raw = parameterState.getRawParameterValue (ranged->getParameterID());

        rawValues.push_back (raw);
        effectiveValues.push_back (std::make_unique<std::atomic<float>> (raw != nullptr ? raw->load() : 0.0f));

        if (ranged != nullptr)
            ranged->addListener (this);
    }
}

void BaseProcessor::postStartingSnapshot()
{
    // Posted: snapshots belong to the message thread. A step or a restore that came first has
    // started the history with that same sound (a step snapshots before it acts; a restore
    // replaces the sound and resets the history after it).
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        juce::MessageManager::callAsync ([weak = juce::WeakReference<BaseProcessor> (this)] {
            // The weak reference yields null if the processor was destroyed before the message
            // ran, so no dangling call is made.
            if (auto* processor = weak.get(); processor != nullptr && processor->history.empty())
                processor->pushUndoState();
        });
}

BaseProcessor::~BaseProcessor()
{
    // Listeners are removed first so that no parameterValueChanged reaches a processor that is
    // being destroyed.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->removeListener (this);

    // Clearing the master reference makes pending weak references, such as the one in
    // postStartingSnapshot, return null.
    masterReference.clear();
}

const juce::String BaseProcessor::getName() const
{
    return "Tamsor Zeph";
}

bool BaseProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;

    const auto input = layouts.getMainInputChannelSet();
    return input.isDisabled() || input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo();
}

//==============================================================================
void BaseProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const HostEditAnnouncer::AudioCallback audioCallback (hostEdits);

    const int inputs = getTotalNumInputChannels();
    const int numSamples = buffer.getNumSamples();

    // A mono input is copied onto channel 1, giving both outputs the signal; otherwise the
    // channels beyond the inputs are cleared of stale data.
    if (inputs == 1 && buffer.getNumChannels() > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
    else
        for (int channel = inputs; channel < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++channel)
            buffer.clear (channel, 0, numSamples);

    // With fewer than two channels nothing is drawn or rendered, and the buffer keeps only the
    // handling above.
    if (buffer.getNumChannels() < 2)
        return;

    // The draw comes first so that this block's effective values already include offsets from a
    // note-on in the same block.
    computeBlockDraw (midi);

    for (size_t i = 0; i < effectiveValues.size(); ++i)
        if (const auto* raw = rawValues[i])
            effectiveValues[i]->store (effectiveValueFor (static_cast<int> (i), raw->load (std::memory_order_relaxed)),
                                       std::memory_order_relaxed);

    renderBlock (buffer, midi);
}

void BaseProcessor::computeBlockDraw (const juce::MidiBuffer& midi) noexcept
{
    // With no active entries the offsets are zeroed, so effective values equal raw ones.
    if (vary.activeCount.load (std::memory_order_relaxed) < 1)
    {
        for (auto& offset : blockDraw)
            offset.store (0.0f, std::memory_order_relaxed);
        return;
    }

    // Only the first qualifying note-on in a block draws. A block without one keeps the previous
    // draw for the effective values.
    for (const auto event : midi)
    {
        if (! isNoteOnWithVelocity (event))
            continue;

        // Drawn into a local array first: the listener may read blockDraw at any moment.
        float drawn[VaryEngine::maxParameters] {};
        vary.drawOffsets (drawn, drawRng);

        // Entries beyond maxParameters are never stored, which keeps the indexes within blockDraw
        // and shownDraw.
        const int drawnCount = juce::jmin (vary.numEntries(), VaryEngine::maxParameters);
        for (int i = 0; i < drawnCount; ++i)
        {
            blockDraw[static_cast<size_t> (i)].store (drawn[i], std::memory_order_relaxed);
            vary.shownDraw[static_cast<size_t> (i)].store (drawn[i], std::memory_order_relaxed);
        }

        return;
    }
}

float BaseProcessor::effectiveValueFor (int index, float plain) const noexcept
{
    return vary.applyOneOffset (index, plain, blockDrawOffset (index));
}

void BaseProcessor::parameterValueChanged (int parameterIndex, float newValue)
{
    // The listener can be called for any index, so indexes outside the vector are ignored rather
    // than read.
    if (parameterIndex < 0 || parameterIndex >= static_cast<int> (effectiveValues.size()))
        return;

    auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (getParameters()[parameterIndex]);
    if (ranged == nullptr)
        return;

    // The listener receives a normalised 0–1 value, while effectiveValueFor works on plain
    // parameter values.
    const auto plain = ranged->convertFrom0to1 (newValue);
    effectiveValues[static_cast<size_t> (parameterIndex)]->store (effectiveValueFor (parameterIndex, plain),
                                                                  std::memory_order_relaxed);
}

const std::atomic<float>* BaseProcessor::effectiveValueAt (int index) const noexcept
{
    // Returns null, never throws, for an index that is out of range.
    return index >= 0 && index < static_cast<int> (effectiveValues.size()) ? effectiveValues[static_cast<size_t> (index)].get()
                                                                           : nullptr;
}

const std::atomic<float>* BaseProcessor::rawValueAt (int index) const noexcept
{
    return index >= 0 && index < static_cast<int> (rawValues.size()) ? rawValues[static_cast<size_t> (index)] : nullptr;
}

//==============================================================================
const juce::String BaseProcessor::getProgramName (int index)
{
    // An out-of-range index gives an empty name.
    return index >= 0 && index < getNumPrograms() ? presets[static_cast<size_t> (index)].name : juce::String();
}

void BaseProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    // The program change goes through undoable as one step.
    undoable ([this, index] { applyProgram (index); });
    // JUCE's client passes the new values to the host at once only on its message thread.
    hostEdits.announceOffMessageThread (getParameters());
    // On the message thread posted: a host choosing the program is still inside this call, and
    // may freeze if its program display is changed from within it. From a host's own thread at
    // once (HostChangeNotifier says why).
    hostChanges.post (ChangeDetails().withProgramChanged (true));
}

void BaseProcessor::markStateEdited()
{
    hostChanges.post (ChangeDetails().withNonParameterStateChanged (true));
}

void BaseProcessor::applyProgram (int index)
{
    const auto& preset = presets[static_cast<size_t> (index)];
    currentProgram = index;
    setCurrentPresetName (preset.name);

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        // Parameters missing from the preset fall back to their default. A listed value is snapped
        // to the range before it is normalised, and if an id repeats, the last entry wins.
        auto normalised = ranged->getDefaultValue();
        const auto& range = ranged->getNormalisableRange();

        for (const auto& value : preset.values)
            if (value.id == ranged->getParameterID())
                normalised = range.convertTo0to1 (range.snapToLegalValue (value.value));

        // Each value is wrapped in its own gesture, so hosts record it as a complete edit.
        ranged->beginChangeGesture();
        ranged->setValueNotifyingHost (normalised);
        ranged->endChangeGesture();
    }

    applyProgramExtra (index);
    // An empty tree resets the vary settings along with the program.
    vary.readVaryState (juce::ValueTree());
}

juce::String BaseProcessor::getCurrentPresetName() const
{
    // The name is read and written under a spin lock, since it is a String that other threads may
    // read while it changes.
    const juce::SpinLock::ScopedLockType lock (presetNameLock);
    return currentPresetName;
}

void BaseProcessor::setCurrentPresetName (const juce::String& name)
{
    const juce::SpinLock::ScopedLockType lock (presetNameLock);
    currentPresetName = name;
}
} // namespace ambient
