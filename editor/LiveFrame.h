#pragma once

#include "engine/DisplayFrame.h"

#include <cstdint>

namespace quillane
{
/** The live views' side of the display-frame buffer (message thread only; both views share the
    buffer's one read index).

    Takes the newest frame when an editor holds the buffer's editor count up, and when its
    sequence differs from `lastSequence` copies it into `shown` and returns true. The copy is
    made safe to draw: the entry count is clamped to 0..maxEntries and a number that is not
    finite reads as 0. */
bool takeNewFrame (DisplayFrameBuffer& buffer, std::uint64_t& lastSequence, DisplayFrame& shown) noexcept;

/** `frame` with its count clamped and its non-finite numbers made 0. */
DisplayFrame sanitisedFrame (const DisplayFrame& frame) noexcept;
} // namespace quillane
