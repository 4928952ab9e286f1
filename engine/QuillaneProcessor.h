#pragma once

#include "engine/DisplayFrame.h"
#include "engine/ParameterLayout.h"
#include "engine/StringEngine.h"
#include "processor/BaseProcessor.h"
#include "sources/SourcePicker.h"

#include <array>
#include <memory>
#include <optional>

namespace quillane
{
/** The instrument: the processor base filled with the wind harp's parameters, presets,
    source picker, string engine and display frames. */
class QuillaneProcessor : public ambient::BaseProcessor
{
public:
    static constexpr juce::uint32 accent = 0xff44b2f6;
    static constexpr double tailLengthSeconds = 30.0;
    static constexpr int defaultBuiltinSource = 2;

    QuillaneProcessor();
    ~QuillaneProcessor() override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void reset() override;
    /** The instrument's own editor; defined with the editor (editor/QuillaneEditor.cpp), so the
        engine's files need none of the interface. */
    juce::AudioProcessorEditor* createEditor() override;

    void renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void writeExtra (juce::ValueTree& extra) override;
    void readExtra (const juce::ValueTree& extra) override;
    void randomizeSource (int slot, juce::Random& rng) override;
    void applyProgramExtra (int program) override;

    /** Fills every setting from the parameters; with a draw, each float setting is varied
        around the parameter's raw value. Audio thread. */
    void readSettings (Settings& settings, const qm::vary::Draw* draw) const noexcept;
    float settingValue (int sourceIndex, const qm::vary::Draw* draw) const noexcept;

    ambient::SourcePicker& getSourcePicker() noexcept { return sourcePicker; }
    DisplayFrameBuffer& getDisplayFrames() noexcept { return displayFrames; }
    StringEngine& getEngine() noexcept { return *engine; }

private:
    ambient::SourcePicker sourcePicker;
    std::array<const std::atomic<float>*, numParameters> settingSources {}; // by table position
    std::array<int, numParameters> settingVaryIndices {}; // parameter index of a varied source, else -1
    std::array<const std::atomic<float>*, numBlockValues> blockSources {}; // by BlockValue
    std::unique_ptr<StringEngine> engine;
    DisplayFrameBuffer displayFrames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillaneProcessor)
};
} // namespace quillane
