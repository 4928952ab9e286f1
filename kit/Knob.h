#pragma once

#include "kit/KnobMetrics.h"
#include "kit/VarySlider.h"
#include "processor/BaseProcessor.h"

#include <optional>

namespace ambient
{
/** The framework's knob for one float parameter: a vary slider bound to the parameter through its
    attachment (host automation moves it), a label, and, once the owner gives it the metrics of a
    size class, a name line and a value line painted under the knob.

    When the parameter has a slot in the processor's vary engine, an Alt-drag on the knob sets the
    parameter's per-note vary range; each such edit (drag or Alt double-click) is one undoable step
    and ends with a change message. A 66 ms timer mirrors the range and the offset drawn last into
    the slider for its drawing. A parameter id the processor lacks makes an inert, disabled knob
    named by its label (or the id), bound to nothing, with no timer. Message thread only; the vary
    callbacks touch the vary engine's atomics only. */
class Knob : public juce::Component,
             public juce::Slider::Listener,
             private juce::Timer
{
public:
    Knob (BaseProcessor& processor, const juce::String& parameterId, const juce::String& label);
    ~Knob() override;

    qm::VarySlider slider;
    juce::Label label;
    /** Set by the owner, which then calls resized and repaints: the knob lays out and paints by them. */
    std::optional<qm::KnobMetrics> metrics;
    /** Set by the owner for parameters whose range spans 40 or more: numbers are shown whole. */
    bool wideRange = false;
    juce::String name;
    std::unique_ptr<juce::SliderParameterAttachment> attachment; // null when the parameter is missing

    /** Name, value or vary text in the label, following hover, drag and the Alt key. */
    void updateLabel();

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* changed) override;
    void sliderDragStarted (juce::Slider* changed) override;
    void sliderDragEnded (juce::Slider* changed) override;

    static constexpr int refreshIntervalMs = 66;

private:
    void timerCallback() override;

    /** The vary text while an Alt-drag runs, or while the mouse is over a knob with a range and Alt
        is held; otherwise empty. */
    juce::String varyTextIfShown() const;
    juce::String valueText();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace ambient
