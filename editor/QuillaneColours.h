#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quillane
{
/** The warm off-white that the strings view and the wind view blend and tint with: one colour,
    so that the two views match. */
const juce::Colour sand { 0xfff3e7d8 };
} // namespace quillane
