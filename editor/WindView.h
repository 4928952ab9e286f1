#pragma once

#include "engine/DisplayFrame.h"
#include "kit/AnimatedComponent.h"
#include "kit/ParameterView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace ambient
{
class SampleData;
}

namespace quillane
{
class QuillaneProcessor;

/** The wind sample as the strings hear it: the waveform, the loop that "position" and "length"
    select, the play head moving through it and a meter of the wind's swell. Dragging either
    edge of the loop sets the two parameters, each drag one change gesture per parameter.

    Message thread only. The display frames come through the processor's triple buffer; the
    parameters are read as their plain atomic values. */
class WindView : public qm::AnimatedComponent,
                 public qm::layout::ParameterView
{
public:
    /** Press distance, in units, within which an edge of the loop is grabbed. */
    static constexpr float grabDistance = 10.0f;
    static constexpr double minimumLength = 0.05; // seconds, the length parameter's floor
    static constexpr double minimumLoopFraction = 0.001;

    explicit WindView (QuillaneProcessor& processor);
    ~WindView() override;

    /** The plain value shown for "position" or "length"; nothing for any other id. */
    std::optional<double> parameterValue (const juce::String& parameterId) const override;

    /** The current sample's length in seconds; 1 without a sample. */
    double getSampleDuration() const;

    struct LoopFractions
    {
        double start = 0.0, end = 0.0;
    };

    /** The loop as fractions of the sample, from the current parameters and sample. */
    LoopFractions getLoopFractions() const;

    /** The rules behind the two above. A missing sample, a sample rate of 0 or below and a
        duration that is not finite all count as a duration of 1. The loop never runs past the
        sample's end: a position too far right is shown at 1 - the loop's fraction. */
    static double sampleDuration (const ambient::SampleData* sample) noexcept;
    static LoopFractions loopFractions (double positionPercent, double lengthSeconds, double duration) noexcept;

    /** Local geometry: the unit, the wave area and the plot width m, the strip from the area's
        left where fractions of the sample are drawn (the area's right end holds the meter). */
    struct Geometry
    {
        float u = 1.0f;
        juce::Rectangle<float> area;
        float plotWidth = 0.0f;

        float xOf (double fraction) const noexcept { return area.getX() + static_cast<float> (fraction) * plotWidth; }
    };

    Geometry getGeometry() const noexcept;
    juce::Rectangle<float> getWaveArea() const noexcept { return getGeometry().area; }

    /** The edge being dragged: -1 none, 0 the start, 1 the end. */
    int getDragEdge() const noexcept { return dragEdge; }
    const DisplayFrame& getShownFrame() const noexcept { return shownFrame; }

    void tick (double seconds) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void endGestures();
    void setPlainValue (juce::RangedAudioParameter& parameter, double value);
    void drawWaveImage (juce::Graphics& g, const ambient::SampleData* sample, const Geometry& geometry) const;
    void drawOverlay (juce::Graphics& g, const Geometry& geometry) const;

    QuillaneProcessor& processor;
    juce::RangedAudioParameter& position;
    juce::RangedAudioParameter& length;
    const std::atomic<float>& positionValue;
    const std::atomic<float>& lengthValue;

    DisplayFrame shownFrame;
    std::uint64_t lastSequence = 0;
    int dragEdge = -1;
    double anchoredEnd = 0.0; // the loop's end when a start-edge drag began
    juce::Image waveImage; // inset and waveform, or the empty state
    const ambient::SampleData* imageSample = nullptr; // the sample waveImage shows (with a valid image)
    std::shared_ptr<ambient::SampleData> paintedSample; // drawn by the last paint; kept alive until the next

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindView)
};
} // namespace quillane
