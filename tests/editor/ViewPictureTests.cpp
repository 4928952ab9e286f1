// Pictures of the two live views for a reviewer: each view empty and while a chord rings, at
// scale 1 (top row) and scale 2 (bottom row), written as wind-view.png and strings-view.png.
#include "ViewFixtures.h"
#include "support/Pictures.h"

#include "editor/StringsView.h"
#include "editor/WindView.h"

#include <gtest/gtest.h>

namespace
{
using viewtest::LiveProcessor;

// Margin around and between the four pictures; the sheet's width and its height each hold three of
// these gaps.
constexpr int sheetGap = 16;
const juce::Colour sheetColour { 0xff15181b };

// Five notes start on the first sample, 55 is released at sample 20000 and 72 starts at 30000;
// with 2048-sample blocks these fall in the tenth and fifteenth of the thirty frames rendered for
// the ringing picture.
const std::vector<enginetest::TimedEvent> ringingChord {
    enginetest::on (0, 48, 90),
    enginetest::on (0, 55, 80),
    enginetest::on (0, 60, 100),
    enginetest::on (0, 64, 70),
    enginetest::on (0, 67, 110),
    enginetest::off (20000, 55),
    enginetest::on (30000, 72, 60),
};

/** Paints `View` empty and then with the chord ringing, at one scale. */
template <typename View>
std::pair<juce::Image, juce::Image> emptyAndRinging (int width, int height, float scale, bool emptyHasNoSource)
{
    // Each call builds its own instrument and view, so the scale 1 and scale 2 pictures start from
    // the same state.
    LiveProcessor live;
    View view (*live.processor);
    view.scale = scale;
    // Sizes are given in units and multiplied by the scale, so 460 x 154 at scale 2 becomes 920 x
    // 308 pixels.
    view.setSize (juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale));

    if (emptyHasNoSource)
        live.processor->getSourcePicker().choose ("none");
    // One rendered block publishes one frame, and the tick lets the view take it before the
    // snapshot.
    live.renderFrames (1);
    view.tick (1.0 / 60.0);
    auto empty = viewtest::snapshot (view);

    // The ringing picture always switches to a built-in source, so with emptyHasNoSource the two
    // pictures differ in source as well as in notes.
    live.processor->getSourcePicker().choose ("builtin:2");
    live.renderFrames (30, ringingChord);
    view.tick (1.0 / 60.0);
    return { empty, viewtest::snapshot (view) };
}

template <typename View>
juce::Image sheet (int width, int height, bool emptyHasNoSource)
{
    const auto [empty1, ringing1] = emptyAndRinging<View> (width, height, 1.0f, emptyHasNoSource);
    const auto [empty2, ringing2] = emptyAndRinging<View> (width, height, 2.0f, emptyHasNoSource);

    // For the wind view this is 3 x 16 + 2 x 920 = 1888 wide and 48 + 154 + 308 = 510 high; the
    // narrower scale 1 pair in the top row leaves background to its right.
    juce::Image picture (juce::Image::ARGB, 3 * sheetGap + 2 * empty2.getWidth(), 3 * sheetGap + empty1.getHeight() + empty2.getHeight(), true);
    juce::Graphics g (picture);
    g.fillAll (sheetColour);
    g.drawImageAt (empty1, sheetGap, sheetGap);
    g.drawImageAt (ringing1, 2 * sheetGap + empty1.getWidth(), sheetGap);
    g.drawImageAt (empty2, sheetGap, 2 * sheetGap + empty1.getHeight());
    g.drawImageAt (ringing2, 2 * sheetGap + empty2.getWidth(), 2 * sheetGap + empty1.getHeight());
    return picture;
}

// Walks only the bounds of a, so b must be at least as large.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return n;
}

TEST (LiveViewPictures, WindViewEmptyAndRinging)
{
    const auto [empty, ringing] = emptyAndRinging<quillane::WindView> (460, 154, 1.0f, true);
    ASSERT_EQ (empty.getWidth(), 460);
    // At least a quarter of the 70840 pixels, 17710, must change once the chord rings.
    EXPECT_GT (differingPixels (empty, ringing), 460 * 154 / 4);
    EXPECT_TRUE (pictures::write (sheet<quillane::WindView> (460, 154, true), "wind-view.png"));
}

TEST (LiveViewPictures, StringsViewEmptyAndRinging)
{
    const auto [empty, ringing] = emptyAndRinging<quillane::StringsView> (260, 154, 2.0f, false);
    ASSERT_EQ (empty.getWidth(), 520);
    // At scale 2 the 260 x 154 view is 520 x 308 pixels, and more than a tenth of them, 16016,
    // must change.
    EXPECT_GT (differingPixels (empty, ringing), 520 * 308 / 10);
    EXPECT_TRUE (pictures::write (sheet<quillane::StringsView> (260, 154, false), "strings-view.png"));
}
} // namespace
