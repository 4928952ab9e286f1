#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qm
{
/** The embedded backdrop cropped around its centre to the target's aspect ratio and scaled to
    exactly width x height device pixels; invalid when the backdrop cannot be decoded or a size is
    not positive. Decoded once; the scaled copies of the last 25 sizes asked for are kept (oldest
    dropped first), so a repaint at an unchanged size does no image work. The image is handed out
    by value (it shares the cached pixels). JUCE's shutdown releases the cache. Message thread
    only. */
juce::Image backdropImage (int width, int height);

/** Drops the decoded backdrop and every scaled copy; the next call starts afresh. */
void clearBackdropCache();
} // namespace qm
