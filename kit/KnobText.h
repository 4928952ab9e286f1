#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm
{
/** A value text cut into its number and its unit at the last space: "440 Hz" is "440" and "Hz".
    A text without a space, or whose only space leads it, is all number. With `wholeNumbers` a
    number made only of "-0123456789." is shown rounded to an integer ("12.6" as "13"). */
struct ValueTextParts
{
    juce::String number, unit;
};

ValueTextParts splitValueText (const juce::String& text, bool wholeNumbers);

/** The width of the value pill: at most the area's width and normally 44 x scale; content that
    would leave less than 18 x scale of margin widens it to content + 18 x scale, but never past
    the area's width less 2 x scale. */
float valuePillWidth (float areaWidth, float contentWidth, float scale);

/** The caption line under a knob, in `area` of the knob widget: the name, dimmed when disabled;
    while the slider is hovered or dragged (or previewed so) the value instead, its number in
    mono and its unit in the body face. `scale` is the widget's width / its cell width. */
void drawKnobText (juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider, const juce::String& label, bool wholeNumbers);

/** The value line under a knob: the value text in a small pill, with hover and drag looks. */
void drawKnobValue (juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider, const juce::String& text, bool wholeNumbers);
} // namespace qm
