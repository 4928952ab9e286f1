#pragma once

#include "kit/Palette.h"

namespace qm
{
/** How much of its alpha a disabled control keeps: one factor for the look-and-feel's boxes and
    its buttons, so that they fade alike. */
constexpr float disabledFactor = 0.45f;

/** A palette entry as a colour, the way the boxes and buttons name their colours. */
inline juce::Colour entry (int index) { return Palette::colour (index); }
} // namespace qm
