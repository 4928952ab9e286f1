// The animation step of the live views' base, driven by a clock the tests set, and the two glow
// painters, read back from pixels.
#include "KitRendering.h"

#include "kit/AnimatedComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct TickRecorder : qm::AnimatedComponent
{
    double now = 0.0;
    std::vector<double> ticks;

    TickRecorder()
    {
        clock = [this] { return now; };
    }

    void tick (double seconds) override { ticks.push_back (seconds); }
};

struct VBlankCase
{
    const char* what;
    std::vector<double> stamps;
    std::vector<double> expected;
};

TEST (AnimatedComponent, VerticalBlankStepsAreClampedAndTheFirstIsASixtieth)
{
    const VBlankCase cases[] {
        { "first blank, whatever its stamp", { 1234.5 }, { 1.0 / 60.0 } },
        { "steady 60 Hz", { 10.0, 10.0 + 1.0 / 60.0, 10.0 + 2.0 / 60.0 }, { 1.0 / 60.0, 1.0 / 60.0, 1.0 / 60.0 } },
        { "a gap of 0.25 s", { 3.0, 3.25 }, { 1.0 / 60.0, 0.1 } },
        { "a gap of 0.05 s", { 3.0, 3.05 }, { 1.0 / 60.0, 0.05 } },
        { "a clock that goes backwards", { 2.0, 1.5, 1.6 }, { 1.0 / 60.0, 0.0, 0.1 } },
    };

    for (const auto& c : cases)
    {
        TickRecorder view;
        for (double stamp : c.stamps)
        {
            view.now = stamp;
            view.vblankCallback (stamp);
        }

        ASSERT_EQ (view.ticks.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR (view.ticks[i], c.expected[i], 1e-9) << c.what << ", step " << i;
        EXPECT_DOUBLE_EQ (view.getLastVBlankTime(), c.stamps.back()) << c.what;
    }
}

TEST (AnimatedComponent, FallbackTicksOnlyAfterAFifthOfASecondWithoutAVerticalBlank)
{
    TickRecorder view;

    // No vertical blank yet: the last tick time is 0, so the fallback ticks at once.
    view.now = 50.0;
    view.timerFallback();
    ASSERT_EQ (view.ticks, std::vector<double> { 1.0 / 30.0 });
    view.ticks.clear();

    view.now = 100.0;
    view.vblankCallback (100.0);
    view.ticks.clear();

    struct Step
    {
        double clock;
        bool ticks;
    };
    const Step steps[] { { 100.033, false }, { 100.15, false }, { 100.199, false }, { 100.201, true }, { 100.234, true }, { 100.5, true } };

    for (const auto& s : steps)
    {
        view.now = s.clock;
        view.timerFallback();
        EXPECT_EQ (view.ticks.size(), s.ticks ? 1u : 0u) << "clock " << s.clock;
        if (! view.ticks.empty())
        {
            EXPECT_DOUBLE_EQ (view.ticks.front(), 1.0 / 30.0);
        }
        view.ticks.clear();
    }

    // The fallback touched neither stamp; when blanks resume the first step is the real gap, clamped.
    EXPECT_DOUBLE_EQ (view.getLastTickTime(), 100.0);
    EXPECT_DOUBLE_EQ (view.getLastVBlankTime(), 100.0);
    view.now = 100.6;
    view.vblankCallback (100.6);
    EXPECT_EQ (view.ticks, std::vector<double> { 0.1 });

    view.ticks.clear();
    view.now = 100.7;
    view.timerFallback();
    EXPECT_TRUE (view.ticks.empty());
}

TEST (AnimatedComponent, AComponentWithoutAWindowTicksFromTheRealTimer)
{
    struct Counter : qm::AnimatedComponent
    {
        std::vector<double> ticks;
        void tick (double seconds) override { ticks.push_back (seconds); }
    } view;

    // About 400 ms, longer only where a loaded machine delays the timer.
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    while (view.ticks.size() < 3 && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    ASSERT_GE (view.ticks.size(), 3u);
    for (double t : view.ticks)
        EXPECT_DOUBLE_EQ (t, 1.0 / 30.0);
}

// Channel-wise closeness of two colours.
::testing::AssertionResult glowPixelNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const int d = std::max ({ std::abs (actual.getRed() - expected.getRed()), std::abs (actual.getGreen() - expected.getGreen()), std::abs (actual.getBlue() - expected.getBlue()) });
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " instead of " << expected.toDisplayString (true);
}

TEST (GlowPainters, GlowLineHasAHaloFourWidthsWideAndACoreOfAtLeastOneUnit)
{
    // Width 0.5 at a device scale of 4: halo 2 units (8 pixels) from x - 1, core 1 unit (4 pixels)
    // from x - 0.25. The colour's own alpha (0x10 here) plays no part.
    const auto colour = juce::Colour (0x1079a8b8);
    const float x = 10.25f, alpha = 0.6f;
    const auto image = kittest::render (20, 10, juce::Colours::black, 4.0f, [&] (juce::Graphics& g) {
        qm::drawGlowLine (g, x, 2.0f, 8.0f, colour, 0.5f, alpha);
    });

    const auto halo = juce::Colours::black.overlaidWith (colour.withAlpha (0.2f * alpha));
    const auto core = halo.overlaidWith (colour.brighter (0.35f).withAlpha (alpha));
    const int row = 20;

    for (int column = 30; column < 50; ++column)
    {
        juce::Colour expected = juce::Colours::black;
        if (column >= 37 && column < 45)
            expected = (column >= 40 && column < 44) ? core : halo;
        EXPECT_TRUE (glowPixelNear (image.getPixelAt (column, row), expected, 2)) << "column " << column;
    }

    // Top and bottom are where asked: rows 8 and 31 inside, 7 and 32 outside.
    EXPECT_TRUE (glowPixelNear (image.getPixelAt (41, 8), core, 2));
    EXPECT_TRUE (glowPixelNear (image.getPixelAt (41, 31), core, 2));
    EXPECT_TRUE (glowPixelNear (image.getPixelAt (41, 7), juce::Colours::black, 0));
    EXPECT_TRUE (glowPixelNear (image.getPixelAt (41, 32), juce::Colours::black, 0));
}

TEST (GlowPainters, GlowPathHaloAtEighteenPercentAndABrighterCore)
{
    const auto colour = juce::Colour (0xffc8641e);
    juce::Path line;
    line.startNewSubPath (10.0f, 20.0f);
    line.lineTo (90.0f, 20.0f);

    const auto image = kittest::render (100, 40, juce::Colours::black, 1.0f, [&] (juce::Graphics& g) {
        qm::drawGlowPath (g, line, colour, 4.0f); // halo 16 wide, core 5 wide
    });

    // 0.18 of an opaque alpha is the byte 46; the core is brightened by 0.15, channel-wise truncated.
    EXPECT_EQ (colour.withMultipliedAlpha (0.18f).getAlpha(), 46);
    const auto halo = juce::Colours::black.overlaidWith (colour.withAlpha ((juce::uint8) 46));
    const auto core = juce::Colour (207, 120, 59);
    EXPECT_EQ (colour.brighter (0.15f), core);

    EXPECT_TRUE (glowPixelNear (image.getPixelAt (50, 20), core, 1));
    EXPECT_TRUE (glowPixelNear (image.getPixelAt (50, 14), halo, 1)); // 5.5 from the centre: halo only
    EXPECT_TRUE (glowPixelNear (image.getPixelAt (50, 25), halo, 1));
    EXPECT_TRUE (glowPixelNear (image.getPixelAt (50, 10), juce::Colours::black, 0)); // beyond 8 from the centre
    EXPECT_TRUE (glowPixelNear (image.getPixelAt (50, 30), juce::Colours::black, 0));

    const auto empty = kittest::render (100, 40, juce::Colours::black, 1.0f, [&] (juce::Graphics& g) {
        qm::drawGlowPath (g, juce::Path(), colour, 4.0f);
    });
    EXPECT_EQ (kittest::countChangedPixels (empty, juce::Colours::black), 0);
}
} // namespace
