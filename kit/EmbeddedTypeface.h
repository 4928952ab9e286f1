#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qm
{
/** A typeface made from font bytes, or null when the bytes do not make a usable face. JUCE's own
    factory returns a typeface even for bytes it cannot read (one with no name that draws nothing),
    so the result is checked: it must have a family name and a visible outline for "H". */
juce::Typeface::Ptr createCheckedTypeface (const void* data, size_t size);
} // namespace qm
