#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qm
{
/** A typeface made from font bytes, or null when the bytes do not make a usable face: one with a
    family name and a visible outline for "H". JUCE's own factory cannot be trusted with bad bytes
    (on Linux it crashes on bytes FreeType rejects; elsewhere it returns a nameless face that
    draws nothing), so the bytes are checked before and after. */
juce::Typeface::Ptr createCheckedTypeface (const void* data, size_t size);
} // namespace qm
