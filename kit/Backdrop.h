#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qm
{
/** The embedded backdrop cropped around its centre to the target's aspect ratio and scaled to
    exactly width x height device pixels; invalid when the backdrop cannot be decoded or a size is
    not positive. Decoded once; the scaled copies of the last 25 sizes asked for are kept (oldest
    dropped first), so a repaint at an unchanged size does no image work. The reference stays
    valid at least until the next call. Message thread only. */
const juce::Image& backdropImage (int width, int height);
} // namespace qm
