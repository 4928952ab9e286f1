#pragma once

#include <juce_core/juce_core.h>

namespace quillane
{
/** A full turn in radians, as a float: the reverb, the strings and their filters work out their
    coefficients and phases in single precision, so they all take the same rounding of 2 pi. */
constexpr float twoPi = juce::MathConstants<float>::twoPi;
} // namespace quillane
