#pragma once

#include "kit/Palette.h"

namespace qm
{
/** The grey of a knob that is disabled or bypassed, for its arc and ticks as for its caption and
    number: one colour, so that the knob and its text dim alike. */
const juce::Colour dimGrey = Palette::colour (70);
} // namespace qm
