// Repaints of the live views as they happen on screen: the views sit in a window, the message
// loop runs their vertical blanks, and each paint is counted.
#include "ViewFixtures.h"

#include "editor/StringsView.h"
#include "editor/WindView.h"

#include <gtest/gtest.h>

namespace
{
using viewtest::CountingView;
using viewtest::LiveProcessor;
using viewtest::pump;

/** Puts the view in a window and runs the loop until its first paints are over. */
template <typename View>
void showAndSettle (View& view, int width, int height)
{
    view.setSize (width, height);
    view.addToDesktop (0);
    view.setVisible (true);

    int last = -1;
    for (int i = 0; i < 30 && (view.paints == 0 || view.paints != last); ++i)
    {
        last = view.paints;
        pump (100);
    }
    ASSERT_GT (view.paints, 0);
}

TEST (LiveViewRepaints, TheStringsViewRepaintsForANewSequenceOnly)
{
    LiveProcessor live;
    CountingView<quillane::StringsView> view (*live.processor);
    showAndSettle (view, 260, 154);

    const int settled = view.paints;
    pump (300);
    EXPECT_EQ (view.paints, settled) << "no new frame, no repaint";

    live.renderFrames (1, { enginetest::on (0, 60) });
    pump (300);
    EXPECT_GT (view.paints, settled);
    EXPECT_EQ (view.getShownFrame().sequence, 1u);

    const int afterFrame = view.paints;
    pump (300);
    EXPECT_EQ (view.paints, afterFrame);
}

TEST (LiveViewRepaints, TheWindViewRepaintsForANewSequenceOrANewSample)
{
    LiveProcessor live;
    CountingView<quillane::WindView> view (*live.processor);
    showAndSettle (view, 460, 154);

    const int settled = view.paints;
    pump (300);
    EXPECT_EQ (view.paints, settled) << "no new frame, same sample, no repaint";

    live.renderFrames (1);
    pump (300);
    const int afterFrame = view.paints;
    EXPECT_GT (afterFrame, settled);

    // A new sample with no new frame still shows.
    live.installSample (2.0, 48000.0);
    pump (300);
    EXPECT_GT (view.paints, afterFrame);

    const int afterSample = view.paints;
    pump (300);
    EXPECT_EQ (view.paints, afterSample);
}
} // namespace
