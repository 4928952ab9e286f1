/*
 * Reads the newest display frame for the live views and returns a copy that is fit to draw.
 * takeNewFrame returns false while no editor holds the count up or while the frame's sequence
 * equals the last one shown, and otherwise hands the frame through sanitisedFrame before recording
 * its sequence.
 */
#include "editor/LiveFrame.h"

#include <algorithm>
#include <cmath>

namespace quillane
{
namespace
{
float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}
} // namespace

DisplayFrame sanitisedFrame (const DisplayFrame& frame) noexcept
{
    DisplayFrame copy = frame;
    // A negative count becomes 0 and one above maxEntries becomes maxEntries, so a loop up to
    // count stays inside entries.
    copy.count = std::clamp (frame.count, 0, DisplayFrame::maxEntries);
    // The whole array is cleaned, past count too.
    for (auto& e : copy.entries)
        e.energy = finiteOrZero (e.energy);

    copy.playPos = finiteOrZero (frame.playPos);
    copy.loopStart = finiteOrZero (frame.loopStart);
    copy.loopEnd = finiteOrZero (frame.loopEnd);
    copy.zephLevel = finiteOrZero (frame.zephLevel);
    copy.windPeak = finiteOrZero (frame.windPeak);
    copy.outputPeak = finiteOrZero (frame.outputPeak);
    return copy;
}

bool takeNewFrame (DisplayFrameBuffer& buffer, std::uint64_t& lastSequence, DisplayFrame& shown) noexcept
{
    // Without an open editor the writer stands still and the views have nothing to read.
    if (buffer.editorCount.load (std::memory_order_relaxed) <= 0)
        return false;

    const auto& frame = buffer.takeFrame();
    if (frame.sequence == lastSequence)
        return false;

    shown = sanitisedFrame (frame);
    lastSequence = frame.sequence;
    return true;
}
} // namespace quillane
