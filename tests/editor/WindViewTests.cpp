// The wind view against the real instrument: loop fractions, grabbing and dragging the loop's
// edges as a host sees the gestures, and the pixels that carry the view's geometry.
#include "ViewFixtures.h"

#include "editor/WindView.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using quillane::WindView;
using viewtest::LiveProcessor;

// Duration is samples over rate, and 1 stands in for no sample, a rate of zero, below zero or NaN,
// and a quotient that overflows to infinity; an empty buffer or an infinite rate gives a finite 0
// and is returned as is.
TEST (WindView, SampleDurationFallsBackToOneForNoSampleOrAnUnusableRate)
{
    struct Case
    {
        const char* what;
        int samples;
        double rate;
        double expected;
    };
    const Case cases[] {
        { "two seconds", 96000, 48000.0, 2.0 },
        { "an empty buffer", 0, 48000.0, 0.0 },
        { "a rate of 0", 96000, 0.0, 1.0 },
        { "a negative rate", 96000, -44100.0, 1.0 },
        { "a rate that is not a number", 96000, std::numeric_limits<double>::quiet_NaN(), 1.0 },
        { "a rate so small the duration is infinite", 96000, 1e-320, 1.0 },
        { "an infinite rate", 96000, std::numeric_limits<double>::infinity(), 0.0 },
    };

    EXPECT_EQ (WindView::sampleDuration (nullptr), 1.0);
    for (const auto& c : cases)
    {
        ambient::SampleData data;
        data.buffer.setSize (2, c.samples);
        data.sampleRate = c.rate;
        EXPECT_DOUBLE_EQ (WindView::sampleDuration (&data), c.expected) << c.what;
    }
}

// Position is a percentage and length is seconds over the duration, capped at 1; the start is then
// held within 0 and 1 minus that length, so position 100 with 1 s of a 4 s sample gives a length
// of 0.25 and a start of 0.75.
TEST (WindView, LoopFractionsKeepTheLoopInsideTheSample)
{
    struct Case
    {
        const char* what;
        double position, length, duration;
        double start, end;
    };
    const Case cases[] {
        { "no sample: a duration of 1", 20.0, 0.25, 1.0, 0.2, 0.45 },
        { "in the middle", 50.0, 1.0, 4.0, 0.5, 0.75 },
        { "a position too far right shows at 1 - length", 100.0, 1.0, 4.0, 0.75, 1.0 },
        { "a negative position starts at 0", -10.0, 1.0, 4.0, 0.0, 0.25 },
        { "a loop longer than the sample covers it all", 30.0, 5.0, 2.0, 0.0, 1.0 },
        { "a loop exactly the sample's length", 60.0, 2.0, 2.0, 0.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        const auto f = WindView::loopFractions (c.position, c.length, c.duration);
        EXPECT_NEAR (f.start, c.start, 1e-12) << c.what;
        EXPECT_NEAR (f.end, c.end, 1e-12) << c.what;
    }
}

// The fractions are read live from the parameters and the sample slot, so installing a sample or
// choosing no source changes them without any tick.
TEST (WindView, LoopFractionsFollowTheParametersAndTheCurrentSample)
{
    LiveProcessor live;
    WindView view (*live.processor);

    live.set ("position", 100.0f);
    live.set ("length", 1.0f);
    live.installSample (4.0, 48000.0);
    EXPECT_NEAR (view.getSampleDuration(), 4.0, 1e-9);
    EXPECT_NEAR (view.getLoopFractions().start, 0.75, 1e-4);
    EXPECT_NEAR (view.getLoopFractions().end, 1.0, 1e-4);

    // With no source the duration is 1, so the 1 s length fills the whole plot and the start is
    // pushed back to 0.
    live.processor->getSourcePicker().choose ("none");
    EXPECT_EQ (view.getSampleDuration(), 1.0);
    EXPECT_NEAR (view.getLoopFractions().start, 0.0, 1e-6);
    EXPECT_NEAR (view.getLoopFractions().end, 1.0, 1e-6);

    EXPECT_NEAR (*view.parameterValue ("position"), 100.0, 1e-3);
    EXPECT_NEAR (*view.parameterValue ("length"), 1.0, 1e-4);
    // Only the two edited parameters are answered; any other id gives an empty optional.
    EXPECT_FALSE (view.parameterValue ("speed").has_value());
}

TEST (WindView, NamesItsHelpAndTheParametersItEdits)
{
    LiveProcessor live;
    WindView view (*live.processor);
    const auto& props = view.getProperties();

    EXPECT_EQ (props["qmHelpName"].toString(), "Wind");
    EXPECT_TRUE (props["qmHelpText"].toString().startsWith ("The sample that blows on the strings"));
    const auto* ids = props["qmParameterIDs"].getArray();
    ASSERT_NE (ids, nullptr);
    EXPECT_EQ (ids->size(), 2);
    EXPECT_EQ ((*ids)[0].toString(), "position");
    EXPECT_EQ ((*ids)[1].toString(), "length");
    EXPECT_FALSE (props.contains ("qmParameterID"));
    EXPECT_EQ (props["qmLayoutCell"].toString(), "wind-view");
    EXPECT_TRUE ((bool) props["qmSecondaryView"]);

    // The same lookup must work through the layout's base interface.
    const qm::layout::ParameterView& asView = view;
    live.set ("position", 40.0f);
    EXPECT_NEAR (*asView.parameterValue ("position"), 40.0, 1e-3);
}

TEST (WindView, APressWithinTenUnitsGrabsTheNearerEdgeAndATieGrabsTheStart)
{
    // No sample (a duration of 1), position 0, length 4 s: the loop covers the whole plot, so
    // its start is at 8u and its end at W - 28u.
    struct Case
    {
        const char* what;
        float scale, width; // width in units
        float pressOffset; // from the start edge, in units
        int edge;
    };
    // Width 436 gives a 400-unit plot, so the end edge sits at offset 400; width 56 gives a
    // 20-unit plot, putting both edges 10 units from offset 10. At scale 2, 10.25 units is 20.5
    // pixels and falls outside the reach.
    const Case cases[] {
        { "on the start", 1.0f, 436.0f, 0.0f, 0 },
        { "10u left of the start", 1.0f, 436.0f, -10.0f, 0 },
        { "10u right of the start", 1.0f, 436.0f, 10.0f, 0 },
        { "just over 10u from the start", 1.0f, 436.0f, 10.5f, -1 },
        { "10u right of the start at scale 2", 2.0f, 436.0f, 10.0f, 0 },
        { "just over 10u at scale 2", 2.0f, 436.0f, 10.25f, -1 },
        { "near the end", 1.0f, 436.0f, 400.0f - 9.0f, 1 },
        { "10u past the end", 1.0f, 436.0f, 410.0f, 1 },
        { "half way in a 20u loop: a tie", 1.0f, 56.0f, 10.0f, 0 },
        { "just right of half way", 1.0f, 56.0f, 10.25f, 1 },
        { "just left of half way", 1.0f, 56.0f, 9.75f, 0 },
        { "a tie at scale 2", 2.0f, 56.0f, 10.0f, 0 },
    };

    LiveProcessor live;
    // No source makes the duration 1, so the 4 s length covers the plot whatever the width.
    live.processor->getSourcePicker().choose ("none");
    viewtest::GestureLog log (*live.processor);

    for (const auto& c : cases)
    {
        live.set ("position", 0.0f);
        live.set ("length", 4.0f);
        // A fresh view for each case keeps drag state and scale from carrying over, and the log is
        // cleared just before the press so only its gestures are counted.
        WindView view (*live.processor);
        view.scale = c.scale;
        view.setSize (juce::roundToInt (c.width * c.scale), juce::roundToInt (48.0f * c.scale));
        log.events.clear();

        // Both the start edge and the offset are scaled, so the reach is measured in units rather
        // than pixels.
        const float x = 8.0f * c.scale + c.pressOffset * c.scale;
        view.mouseDown (viewtest::mouseAt (view, x));
        EXPECT_EQ (view.getDragEdge(), c.edge) << c.what;
        view.mouseUp (viewtest::mouseAt (view, x));
        EXPECT_EQ (view.getDragEdge(), -1) << c.what;

        const std::vector<std::string> grabbed { "begin position", "begin length", "end position", "end length" };
        // A grab opens gestures on both parameters even when nothing moves, and the release closes
        // them in the same order.
        EXPECT_EQ (log.events, c.edge >= 0 ? grabbed : std::vector<std::string> {}) << c.what;
    }
}

// Positions are percentages and lengths are seconds; via and to are fractions of the 4 s sample.
struct DragCase
{
    const char* what;
    int edge; // the edge pressed
    float position, length;
    double via, to; // the drag passes through `via` on its way to `to`, fractions of the sample
    float expectPosition, expectLength;
};

// Gives gtest the case's text to print instead of its raw bytes.
void PrintTo (const DragCase& c, std::ostream* out)
{
    *out << c.what;
}

// A 4 s sample in a view whose plot is 400 units wide from x = 8.
class WindViewDrag : public ::testing::TestWithParam<DragCase>
{
protected:
    LiveProcessor live;
    std::unique_ptr<WindView> view;

    void SetUp() override
    {
        live.installSample (4.0, 48000.0);
        view = std::make_unique<WindView> (*live.processor);
        view->scale = 1.0f;
        view->setSize (436, 154);
        // 436 minus 8 on the left and 28 on the right leaves the 400-unit plot that xOf assumes.
        ASSERT_FLOAT_EQ (view->getGeometry().plotWidth, 400.0f);
    }

    // A fraction of 0.75 lands at 8 + 300 = 308.
    static float xOf (double fraction) { return 8.0f + static_cast<float> (fraction) * 400.0f; }
};

TEST_P (WindViewDrag, EachDragIsOneGesturePerParameterAndEndsOnThePlainValues)
{
    const auto& c = GetParam();
    live.set ("position", c.position);
    live.set ("length", c.length);
    viewtest::GestureLog log (*live.processor);

    const auto loop = view->getLoopFractions();
    // The press goes on the edge as shown, which differs from the stored position once that
    // position is clamped, e.g. position 100 is shown starting at 0.75.
    const float press = xOf (c.edge == 0 ? loop.start : loop.end);
    const float target = xOf (c.to);

    view->mouseDown (viewtest::mouseAt (*view, press));
    ASSERT_EQ (view->getDragEdge(), c.edge);
    // Passing through via checks that the final values depend on where the drag ends, not on the
    // path.
    view->mouseDrag (viewtest::mouseAt (*view, xOf (c.via)));
    view->mouseDrag (viewtest::mouseAt (*view, target));
    view->mouseUp (viewtest::mouseAt (*view, target));

    // From position 25 and 1 s the loop spans 0.25 to 0.5, so dragging the end to 0.75 gives (0.75
    // - 0.25) x 4 = 2 s, and dragging the start to 0.1 keeps the end and gives position 10 with
    // (0.5 - 0.1) x 4 = 1.6 s.
    EXPECT_NEAR (live.plain ("position"), c.expectPosition, 0.01f);
    EXPECT_NEAR (live.plain ("length"), c.expectLength, 0.002f);
    EXPECT_EQ (log.events, (std::vector<std::string> { "begin position", "begin length", "end position", "end length" }));
}

// With position 100 shown from 0.75, dragging the end to 0.9 writes the shown start, 75, and a
// length of 0.15 x 4 = 0.6 s.
INSTANTIATE_TEST_SUITE_P (
    EndAndStartEdges,
    WindViewDrag,
    ::testing::Values (
        DragCase { "end to three quarters", 1, 25.0f, 1.0f, 0.6, 0.75, 25.0f, 2.0f },
        DragCase { "end left of the start: the shortest loop", 1, 25.0f, 1.0f, 0.3, 0.1, 25.0f, 0.05f },
        DragCase { "end past the right: the sample's end", 1, 25.0f, 1.0f, 0.9, 1.2, 25.0f, 3.0f },
        DragCase { "end with the stored position past the shown start", 1, 100.0f, 1.0f, 0.8, 0.9, 75.0f, 0.6f },
        DragCase { "start to a tenth: the end stays", 0, 25.0f, 1.0f, 0.2, 0.1, 10.0f, 1.6f },
        DragCase { "start held past the end stops just before it", 0, 25.0f, 1.0f, 0.7, 0.9, 49.9f, 0.05f },
        DragCase { "start past the end and back: the end has not moved", 0, 25.0f, 1.0f, 0.9, 0.4, 40.0f, 0.4f },
        DragCase { "start past the left: the sample's start", 0, 25.0f, 1.0f, 0.1, -0.2, 0.0f, 2.0f },
        DragCase { "start with the stored position past the shown start", 0, 100.0f, 1.0f, 0.6, 0.5, 50.0f, 2.0f }),
    [] (const auto& test) { return testnames::fromText (test.param.what); });

// Destroying the view in mid-drag must close both open gestures, in the same order as a release
// would.
TEST (WindView, ClosingTheViewDuringADragEndsItsGestures)
{
    LiveProcessor live;
    live.processor->getSourcePicker().choose ("none");
    live.set ("position", 0.0f);
    viewtest::GestureLog log (*live.processor);

    auto view = std::make_unique<WindView> (*live.processor);
    view->scale = 1.0f;
    view->setSize (436, 154);
    // Position 0 with no source puts the start edge at x = 8, so the press grabs it.
    view->mouseDown (viewtest::mouseAt (*view, 8.0f));
    view->mouseDrag (viewtest::mouseAt (*view, 40.0f));
    ASSERT_EQ (log.events, (std::vector<std::string> { "begin position", "begin length" }));

    view.reset();
    EXPECT_EQ (log.events, (std::vector<std::string> { "begin position", "begin length", "end position", "end length" }));
}

TEST (WindView, DraggingWithoutAGrabChangesNothing)
{
    LiveProcessor live;
    live.installSample (4.0, 48000.0);
    live.set ("position", 25.0f);
    live.set ("length", 1.0f);
    viewtest::GestureLog log (*live.processor);
    WindView view (*live.processor);
    view.scale = 1.0f;
    view.setSize (436, 154);

    // The loop runs from x = 108 to x = 208.
    view.mouseDown (viewtest::mouseAt (view, 150.0f)); // 42 from the start, 58 from the end
    // With no edge grabbed, the drag and the release write no values and open no gestures.
    view.mouseDrag (viewtest::mouseAt (view, 300.0f));
    view.mouseUp (viewtest::mouseAt (view, 300.0f));
    EXPECT_TRUE (log.events.empty());
    EXPECT_NEAR (live.plain ("position"), 25.0f, 0.01f);
    EXPECT_NEAR (live.plain ("length"), 1.0f, 0.002f);
}
} // namespace
