#pragma once

#include "processor/FactoryPreset.h"
#include "processor/HostChangeNotifier.h"
#include "processor/HostEditAnnouncer.h"
#include "processor/VaryEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace ambient
{
/** The framework's audio processor: bus layout, parameter state, the per-block frame with its
    cache of effective (varied) parameter values, programs, host state, undo history and the
    random amount. An instrument derives from it and fills the hooks after JUCE's virtuals.

    processBlock runs on the audio thread and takes no lock; programs, snapshots and the undo
    history belong to the message thread; the state functions may run on any host thread. */
class BaseProcessor : public juce::AudioProcessor,
                      public juce::ChangeBroadcaster,
                      public juce::VST3ClientExtensions,
                      private juce::AudioProcessorParameter::Listener
{
public:
    /** The random amount of a new processor, and of a restored state without one. */
    static constexpr float defaultRandomAmount = 0.3f;

    BaseProcessor (juce::AudioProcessorValueTreeState::ParameterLayout&& layout,
                   juce::String tagline,
                   juce::uint32 accentColour,
                   std::vector<FactoryPreset>&& presets,
                   double tailSeconds);
    ~BaseProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) final;
    double getTailLengthSeconds() const override { return tailSeconds; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override; // the generic editor (editor/GenericEditor.cpp)
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return static_cast<int> (presets.size()); }
    int getCurrentProgram() override { return currentProgram; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // JUCE's VST3 client hands over the host's component handler when the controller connects.
    void setIComponentHandler (Steinberg::FUnknown* handler) override { hostEdits.setComponentHandler (handler); }

    //==============================================================================
    // Hooks for the instrument.
    virtual void renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
    virtual void writeExtra (juce::ValueTree& extra) { juce::ignoreUnused (extra); }
    virtual void readExtra (const juce::ValueTree& extra) { juce::ignoreUnused (extra); }
    virtual void randomizeSource (int slot, juce::Random& rng) { juce::ignoreUnused (slot, rng); }
    virtual void applyProgramExtra (int program) { juce::ignoreUnused (program); }

    //==============================================================================
    // State (message thread unless noted).
    juce::ValueTree captureState();
    void applyState (const juce::ValueTree& tree);
    float getRandomAmount() const;
    void setRandomAmount (float amount);
    void excludeFromRandom (std::initializer_list<const char*> ids);
    bool isRandomizable (const juce::String& id) const;

    // Undo history (message thread). Every step, undo and redo also mark the host's project
    // modified: the history holds the source and the vary ranges, which no parameter shows.
    void pushUndoState();
    void undoable (const std::function<void()>& action);
    /** The end of a step whose first snapshot was taken when it began (a knob's vary drag): the
        snapshot after it, the change message and the host's modified mark. */
    void endUndoableStep();
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    void resetHistory();

    // Randomisation (message thread): each is one undoable step.
    void randomize();
    void randomizeSection (const juce::StringArray& ids);
    void diceSource (int slot);

    // User preset files (message thread). Both return false, changing nothing, when the file
    // cannot be written or read as a preset.
    bool saveUserPreset (const juce::String& name, const juce::String& category);
    bool loadUserPreset (const juce::File& file);

    //==============================================================================
    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return parameterState; }
    VaryEngine& getVary() noexcept { return vary; }
    const std::vector<FactoryPreset>& getPresets() const noexcept { return presets; }
    const juce::String& getTagline() const noexcept { return tagline; }
    juce::uint32 getAccentColour() const noexcept { return accentColour; }
    juce::String getCurrentPresetName() const;
    void setCurrentPresetName (const juce::String& name);
    const std::vector<juce::ValueTree>& getHistory() const noexcept { return history; }
    int getHistoryIndex() const noexcept { return historyIndex; }
    juce::Random& getRandom() noexcept { return random; }

    /** The effective value of a parameter index: its raw value moved by the block's draw.
        The address is fixed for the processor's life. */
    const std::atomic<float>* effectiveValueAt (int index) const noexcept;
    /** The raw plain-value atomic of a parameter index, or null for an unranged parameter. */
    const std::atomic<float>* rawValueAt (int index) const noexcept;
    /** The block's vary offset of a parameter index; 0 outside 0..255. */
    float blockDrawOffset (int index) const noexcept
    {
        return index >= 0 && index < VaryEngine::maxParameters ? blockDraw[static_cast<size_t> (index)].load (std::memory_order_relaxed)
                                                               : 0.0f;
    }

    /** Applies a factory program's values; the undoable wrapper is setCurrentProgram. */
    void applyProgram (int index);

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void computeBlockDraw (const juce::MidiBuffer& midi) noexcept;
    float effectiveValueFor (int index, float plain) const noexcept;
    static bool statesMatch (const juce::ValueTree& stored, const juce::ValueTree& fresh);
    void replaceStateChildren (juce::ValueTree& copy);
    /** Tells the host, once its current call has returned, that the saved state changed where no
        parameter shows it: hosts mark their project modified on it. A host's restore and the
        instance's start-up never call it. */
    void markStateEdited();

protected:
    /** Makes the sound the instance starts with the history's first entry, so that the first
        knob turns can be undone. An instrument calls it last in its constructor: the posted
        snapshot reads the instrument's own members (its source), and on a host whose JUCE
        message thread is a thread of its own it may run while a constructor still runs. */
    void postStartingSnapshot();

    VaryEngine vary;

private:
    // Written by the audio thread, read by the parameter listener on whichever thread changes a
    // parameter: atomics (relaxed) so every offset is read and written whole.
    std::array<std::atomic<float>, VaryEngine::maxParameters> blockDraw {};
    uint32_t drawRng = 0;
    std::vector<const std::atomic<float>*> rawValues;
    std::vector<std::unique_ptr<std::atomic<float>>> effectiveValues;

protected:
    juce::AudioProcessorValueTreeState parameterState;

private:
    juce::String tagline;
    juce::uint32 accentColour;
    std::vector<FactoryPreset> presets;
    std::atomic<int> currentProgram { 0 };
    juce::String currentPresetName { "Init" };
    mutable juce::SpinLock presetNameLock; // the name is read by host saves on any thread
    double tailSeconds;
    std::set<juce::String> randomExclusions;
    std::vector<juce::ValueTree> history;
    int historyIndex = -1;
    juce::Random random;
    HostEditAnnouncer hostEdits; // a program chosen off the message thread reaches the host through it
    // Every notification to the host goes through it. Last, so a pending one is cancelled first.
    HostChangeNotifier hostChanges { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (BaseProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseProcessor)
};
} // namespace ambient
