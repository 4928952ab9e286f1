#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qm
{
/** The rotary slider inside every knob. A juce::Slider in every respect but one: with Alt held, a
    vertical drag edits the parameter's vary range (0 to 0.5 of its whole range, 400 px per unit,
    five times finer with Shift) and an Alt double-click clears it. Where the range lives is the
    owner's business: it sets the callbacks. The slider mirrors the range and the offset drawn
    last into "qmVaryRange" and "qmVaryLive" on itself, which the knob drawing reads. It never
    starts its own timer: the owner calls timerCallback. Message thread only. */
class VarySlider : public juce::Slider,
                   public juce::Timer
{
public:
    VarySlider() = default;
    ~VarySlider() override;

    /** Vary-capable when both getVaryRange and setVaryRange are set; the rest are optional. */
    std::function<float()> getVaryRange;
    std::function<void (float)> setVaryRange;
    std::function<void()> onVaryStart;
    std::function<void()> onVaryEnd;
    std::function<float()> getVaryLive;

    /** An Alt-drag of the range is under way. */
    bool varyDragging = false;
    float dragStartRange = 0.0f;
    float dragStartY = 0.0f;

    bool isVaryCapable() const { return getVaryRange != nullptr && setVaryRange != nullptr; }

    /** "Vary ±25 %" for a range of 0.25; 0 when the slider is not vary-capable. */
    juce::String getVaryText() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    /** Copies the range and live offset into the two properties, repainting when they changed. */
    void timerCallback() override;

    static constexpr float maxRange = 0.5f;
    static constexpr float pixelsPerUnit = 400.0f;
    static constexpr float fineFactor = 0.2f;

private:
    void storeRange (float range);
    void repaintWithParent();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarySlider)
};
} // namespace qm
