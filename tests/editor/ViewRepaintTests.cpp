// When the live views ask to be repainted. A probe installed as the view's cached image sees
// every repaint request the view makes, with no window and no timing involved; the tests drive
// the ticks themselves.
#include "ViewFixtures.h"

#include "editor/StringsView.h"
#include "editor/WindView.h"

#include <gtest/gtest.h>

namespace
{
using viewtest::LiveProcessor;

/** Counts the repaints of the component it is installed on (it paints nothing itself). */
struct RepaintProbe : juce::CachedComponentImage
{
    int repaints = 0;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++repaints;
        return true;
    }

    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++repaints;
        return true;
    }
    void releaseResources() override {}
};

template <typename View>
struct ProbedView
{
    LiveProcessor live;
    View view { *live.processor };
    RepaintProbe* probe = new RepaintProbe();

    explicit ProbedView (int width)
    {
        view.setSize (width, 154);
        view.setVisible (true);
        view.setCachedComponentImage (probe); // the view owns it from here
    }

    /** Repaints asked for by one tick. */
    int tick()
    {
        const int before = probe->repaints;
        view.tick (1.0 / 60.0);
        return probe->repaints - before;
    }
};

TEST (LiveViewRepaints, TheStringsViewRepaintsForANewSequenceOnly)
{
    ProbedView<quillane::StringsView> v (260);

    EXPECT_EQ (v.tick(), 0) << "nothing published yet";

    v.live.renderFrames (1, { enginetest::on (0, 60) });
    EXPECT_EQ (v.tick(), 1);
    EXPECT_EQ (v.tick(), 0) << "the same sequence again";
    EXPECT_EQ (v.tick(), 0);

    v.live.renderFrames (2); // two frames before the view looks: one repaint for the newer
    EXPECT_EQ (v.tick(), 1);
    EXPECT_EQ (v.view.getShownFrame().sequence, 3u);

    v.live.frames().editorCount.store (0); // no editor: the writer stands still
    v.live.renderFrames (1);
    EXPECT_EQ (v.tick(), 0);
    v.live.frames().editorCount.store (1);
}

TEST (LiveViewRepaints, TheWindViewRepaintsForANewSequenceOrANewSample)
{
    ProbedView<quillane::WindView> v (460);

    // Before its first paint the view has drawn no sample, so it asks for one.
    EXPECT_EQ (v.tick(), 1);
    const auto first = viewtest::snapshot (v.view); // paints: the current sample is now drawn
    EXPECT_EQ (v.tick(), 0);

    v.live.renderFrames (1);
    EXPECT_EQ (v.tick(), 1);
    viewtest::snapshot (v.view);
    EXPECT_EQ (v.tick(), 0);

    // A new sample with no new frame still repaints, until it has been painted.
    v.live.installSample (2.0, 48000.0);
    EXPECT_EQ (v.tick(), 1);
    EXPECT_EQ (v.tick(), 1);
    viewtest::snapshot (v.view);
    EXPECT_EQ (v.tick(), 0);

    v.live.processor->getSourcePicker().choose ("none");
    EXPECT_EQ (v.tick(), 1);
    viewtest::snapshot (v.view);
    EXPECT_EQ (v.tick(), 0);
}
} // namespace
