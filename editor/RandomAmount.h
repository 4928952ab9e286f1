#pragma once

#include <juce_core/juce_core.h>

namespace ambient
{
/** The random amount as the random bar's label reads and shows it. Pure; any thread. */

/** Typed text to an amount in 0..1: the leading number as a percentage, clamped. Text without a
    number, and "nan" or "inf" (which JUCE's number reading accepts), give 0, so the stored
    amount is never non-finite. */
float amountFromText (const juce::String& text);

/** The amount as a whole percentage (halves to even) followed by " %". */
juce::String amountLabelText (float amount);
} // namespace ambient
