/*
 * Converts the random amount (0..1) to and from its percentage text, clamping typed numbers and
 * turning a non-finite one into 0.
 */
#include "editor/RandomAmount.h"

#include <cmath>

namespace ambient
{
float amountFromText (const juce::String& text)
{
    const auto percent = text.getDoubleValue();
    if (! std::isfinite (percent))
        return 0.0f;

    return static_cast<float> (juce::jlimit (0.0, 1.0, percent * 0.01));
}

juce::String amountLabelText (float amount)
{
    return juce::String (juce::roundToInt (static_cast<double> (amount) * 100.0)) + " %";
}
} // namespace ambient
