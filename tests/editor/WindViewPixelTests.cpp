// The wind view's pixels against a real instrument playing: where the play head, the loop's top
// bar and the swell meter land, and that the empty state carries no live overlay.
#include "ViewFixtures.h"

#include "editor/WindView.h"

#include <gtest/gtest.h>

namespace
{
using quillane::WindView;
using viewtest::LiveProcessor;

int redOverBlue (juce::Colour c) { return c.getRed() - c.getBlue(); }

struct PlayingWind
{
    LiveProcessor live;
    WindView view { *live.processor };

    explicit PlayingWind (float scale)
    {
        view.scale = scale;
        view.setSize (juce::roundToInt (460 * scale), juce::roundToInt (154 * scale));
        live.set ("position", 25.0f);
        live.set ("length", static_cast<float> (std::min (0.4 * view.getSampleDuration(), 10.0)));
        live.set ("zeph", 100.0f);
        live.renderFrames (12, { enginetest::on (0, 60), enginetest::on (0, 64), enginetest::on (0, 67) });
        view.tick (1.0 / 60.0);
    }
};

class WindViewPixels : public ::testing::TestWithParam<float>
{
};

TEST_P (WindViewPixels, PlayHeadLoopBarAndMeterSitWhereTheFrameAndTheParametersPutThem)
{
    const float s = GetParam();
    PlayingWind wind (s);
    const auto& frame = wind.view.getShownFrame();
    ASSERT_EQ (frame.sequence, 12u);

    const auto image = viewtest::snapshot (wind.view);
    const auto geo = wind.view.getGeometry();
    const auto area = geo.area;
    ASSERT_FLOAT_EQ (area.getX(), 8 * s);
    ASSERT_FLOAT_EQ (geo.plotWidth, (460 - 16 - 20) * s);

    // Play head: the most orange column of a row low in the area.
    {
        const int row = juce::roundToInt (area.getY() + area.getHeight() * 0.75f);
        int best = -1, bestScore = -1000;
        for (int x = (int) area.getX(); x < (int) (area.getX() + geo.plotWidth); ++x)
            if (redOverBlue (image.getPixelAt (x, row)) > bestScore)
            {
                bestScore = redOverBlue (image.getPixelAt (x, row));
                best = x;
            }
        EXPECT_NEAR (best, geo.xOf (frame.playPos), 1.0 * s) << "play position " << frame.playPos;
        EXPECT_GT (bestScore, 40);
    }

    // The loop's top bar runs between its edges along the area's top row (the play head aside),
    // and only there.
    {
        const float playX = geo.xOf (frame.playPos);
        const auto loop = wind.view.getLoopFractions();
        const int sx = (int) geo.xOf (loop.start), ex = (int) geo.xOf (loop.end);
        const int row = (int) area.getY();
        ASSERT_GT (ex - sx, 40 * s);
        for (int x = sx + (int) (6 * s); x < ex - (int) (6 * s); ++x)
        {
            if (std::abs ((float) x - playX) <= 3 * s)
                continue;
            const auto c = image.getPixelAt (x, row);
            EXPECT_TRUE (c.getGreen() > 100 && c.getBlue() > c.getRed()) << "column " << x << ": " << c.toDisplayString (true);
        }
        for (int x = (int) area.getX() + 1; x < sx - (int) (6 * s); ++x)
            EXPECT_LT (image.getPixelAt (x, row).getGreen(), 80) << "column " << x;
    }

    // The meter's bar rises from the bottom by the swell level.
    {
        const float z = frame.zephLevel;
        ASSERT_GT (z, 0.1f);
        ASSERT_LT (z, 0.9f);
        const float mw = 7 * s, mx = area.getRight() - mw;
        const int column = (int) (mx + mw / 2);
        const float inner = area.getHeight() - 3 * s;
        const float yb = area.getY() + 1.5f * s + inner, yt = yb - inner * z;

        for (int y = (int) (yt + 2 * s); y < (int) (yb - 2 * s); ++y)
        {
            const auto c = image.getPixelAt (column, y);
            EXPECT_GT (c.getGreen(), c.getRed() + 15) << "row " << y << ": " << c.toDisplayString (true);
        }
        for (int y = (int) (area.getY() + 7 * s); y < (int) (yt - 2 * s); ++y)
            EXPECT_LT (image.getPixelAt (column, y).getGreen(), 40) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P (AtScales, WindViewPixels, ::testing::Values (1.0f, 2.0f), [] (const auto& test) { return "scale" + std::to_string ((int) test.param); });

TEST (WindViewPixels, TheEmptyStateDrawsNoLoopPlayHeadOrMeter)
{
    PlayingWind wind (1.0f);
    wind.live.processor->getSourcePicker().choose ("none");
    wind.live.renderFrames (2);
    wind.view.tick (1.0 / 60.0);
    const auto first = viewtest::snapshot (wind.view);

    // Other parameters and another frame change nothing in the picture.
    wind.live.set ("position", 70.0f);
    wind.live.set ("length", 0.2f);
    wind.live.renderFrames (3, { enginetest::on (0, 72) });
    wind.view.tick (1.0 / 60.0);
    const auto second = viewtest::snapshot (wind.view);

    int differing = 0, orange = 0, bright = 0;
    for (int y = 0; y < first.getHeight(); ++y)
        for (int x = 0; x < first.getWidth(); ++x)
        {
            const auto c = first.getPixelAt (x, y);
            differing += c != second.getPixelAt (x, y) ? 1 : 0;
            orange += redOverBlue (c) > 60 ? 1 : 0;
            bright += c.getBrightness() > 0.7f ? 1 : 0;
        }

    EXPECT_EQ (differing, 0);
    EXPECT_EQ (orange, 0);
    EXPECT_GT (bright, 50); // the invitation to drop audio is written
}
} // namespace

namespace
{
/** A wind view over a hand-made sample and hand-published frames, at scale 1 in 460 x 154. */
struct StillWind
{
    LiveProcessor live;
    WindView view { *live.processor };

    StillWind()
    {
        view.scale = 1.0f;
        view.setSize (460, 154);
    }

    void installOverview (std::vector<std::pair<float, float>> overview)
    {
        auto data = std::make_shared<ambient::SampleData>();
        data->sampleRate = 48000.0;
        data->buffer.setSize (2, 48000);
        data->buffer.clear();
        data->overview = std::move (overview);
        live.processor->getSourcePicker().sampleSlot.set (data);
    }

    juce::Image showZeph (float zeph)
    {
        auto& frame = live.frames().frameToWrite();
        frame = {};
        frame.zephLevel = zeph;
        frame.sequence = ++live.frames().sequence;
        live.frames().publish();
        view.tick (1.0 / 60.0);
        return viewtest::snapshot (view);
    }
};

TEST (WindViewPixels, AnEmptyOverviewDrawsNoBars)
{
    StillWind wind;
    wind.live.set ("position", 80.0f);
    wind.live.set ("length", 0.05f); // the loop keeps to the right, away from the probed column

    wind.installOverview (std::vector<std::pair<float, float>> (ambient::SampleData::overviewSize, { -0.8f, 0.8f }));
    const auto loud = wind.showZeph (0.5f);
    wind.installOverview ({});
    const auto empty = wind.showZeph (0.5f);

    // A column between grid lines, a third of the way down the wave area.
    const int x = 8 + 80, y = 7 + 140 / 3; // bars stand on every other column from x = 8
    EXPECT_GT (loud.getPixelAt (x, y).getGreen(), 60);
    EXPECT_LT (empty.getPixelAt (x, y).getGreen(), 40);
}

TEST (WindViewPixels, ASwellOfAtMostTwoThousandthsDrawsNoLevelBar)
{
    StillWind wind;
    wind.installOverview (std::vector<std::pair<float, float>> (ambient::SampleData::overviewSize, { 0.0f, 0.0f }));

    // Meter: 7 wide at the right of the area (x 445..452); a level z puts the bar's bright cap
    // line at yt = 145.5 - 137 z.
    const int column = 448;
    const struct
    {
        float zeph;
        bool bar;
    } cases[] { { 0.0f, false }, { 0.002f, false }, { 0.004f, true }, { 0.5f, true }, { 1.0f, true } };

    for (const auto& c : cases)
    {
        const auto image = wind.showZeph (c.zeph);
        const int capRow = (int) std::floor (145.5f - 137.0f * c.zeph);
        int brightest = 0;
        for (int y = capRow - 1; y <= std::min (capRow + 1, 146); ++y)
            brightest = std::max (brightest, (int) image.getPixelAt (column, y).getGreen());
        EXPECT_EQ (brightest > 120, c.bar) << "zeph " << c.zeph << ": green " << brightest;
    }
}
} // namespace
