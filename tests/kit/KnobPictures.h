#pragma once

// What the knob tests paint knob pictures over and measure the knobs' angles with.
#include "kit/Palette.h"

namespace kittest
{
/** The dark panel colour knob pictures are painted over. */
inline const juce::Colour knobGround = qm::Palette::colour (3);

inline constexpr float pi = juce::MathConstants<float>::pi;
} // namespace kittest
