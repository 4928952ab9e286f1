#pragma once

#include <atomic>

namespace quillane
{
/** What the audio thread publishes for the editor's live views. (Frames not yet written.) */
struct DisplayFrameBuffer
{
    std::atomic<int> editorCount { 0 };
    double frameClockRate = 48000.0;
};
} // namespace quillane
