// The views' reader of the display frames: what a view may draw from a frame, and when it takes
// one at all.
#include "ViewFixtures.h"

#include "editor/LiveFrame.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using quillane::DisplayFrame;

// sanitisedFrame clamps the count to the range 0 to 42, so negative or huge counts can never index
// past the entries.
TEST (LiveFrame, CountIsClampedAndNumbersThatAreNotFiniteReadAsZero)
{
    const struct
    {
        int count, expected;
    } counts[] { { -5, 0 }, { 0, 0 }, { 3, 3 }, { 42, 42 }, { 43, 42 }, { std::numeric_limits<int>::max(), 42 } };

    for (const auto& c : counts)
    {
        DisplayFrame frame;
        frame.count = c.count;
        EXPECT_EQ (quillane::sanitisedFrame (frame).count, c.expected) << "count " << c.count;
    }

    // Energies and levels that are NaN or infinite become 0. Finite values, notes and the sequence
    // pass through unchanged.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    DisplayFrame frame;
    frame.sequence = 7;
    frame.count = 3;
    frame.entries[0] = { 60, 0, nan };
    frame.entries[1] = { 64, 1, -inf };
    frame.entries[2] = { 67, 0, 0.25f };
    frame.playPos = nan;
    frame.zephLevel = inf;
    frame.windPeak = 0.5f;

    const auto safe = quillane::sanitisedFrame (frame);
    EXPECT_EQ (safe.sequence, 7u);
    EXPECT_EQ (safe.entries[0].energy, 0.0f);
    EXPECT_EQ (safe.entries[1].energy, 0.0f);
    EXPECT_EQ (safe.entries[1].note, 64);
    EXPECT_EQ (safe.entries[2].energy, 0.25f);
    EXPECT_EQ (safe.playPos, 0.0f);
    EXPECT_EQ (safe.zephLevel, 0.0f);
    EXPECT_EQ (safe.windPeak, 0.5f);
}

TEST (LiveFrame, TakesOnlyANewSequenceAndOnlyWhileAnEditorIsOpen)
{
    // The editorCount in the buffer starts at 0, and with no editor open takeNewFrame takes
    // nothing.
    quillane::DisplayFrameBuffer buffer;
    DisplayFrame shown;
    std::uint64_t last = 0;

    viewtest::publish (buffer, { { 60, 0, 0.5f } });
    EXPECT_FALSE (quillane::takeNewFrame (buffer, last, shown)) << "no editor open";

    buffer.editorCount.store (1);
    // A taken frame updates last to its sequence, so asking again for the same frame returns
    // false.
    EXPECT_TRUE (quillane::takeNewFrame (buffer, last, shown));
    EXPECT_EQ (last, 1u);
    EXPECT_EQ (shown.count, 1);
    EXPECT_FALSE (quillane::takeNewFrame (buffer, last, shown)) << "the same frame again";

    viewtest::publish (buffer, { { 62, 0, 0.5f }, { 65, 1, 0.1f } });
    viewtest::publish (buffer, { { 70, 0, 0.5f } }, 99);
    // Two publishes between reads leave only the newer one, sequence 3. Its shown.count comes back
    // as maxEntries, so the frame is taken already sanitised.
    EXPECT_TRUE (quillane::takeNewFrame (buffer, last, shown));
    EXPECT_EQ (last, 3u) << "the newer of two frames";
    EXPECT_EQ (shown.count, DisplayFrame::maxEntries);
    EXPECT_EQ (shown.entries[0].note, 70);
}
} // namespace
