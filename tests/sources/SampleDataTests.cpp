// The wind sample record: its wrapping cubic read and its min/max overview.
#include "sources/SampleData.h"

#include <gtest/gtest.h>

#include <cmath>

using ambient::SampleData;

namespace
{
/** A record of n samples per channel, each channel filled by its own function of the index. */
template <typename Left, typename Right>
SampleData makeSample (int n, Left left, Right right)
{
    SampleData data;
    data.buffer.setSize (2, n);
    for (int k = 0; k < n; ++k)
    {
        data.buffer.setSample (0, k, left (k));
        data.buffer.setSample (1, k, right (k));
    }
    return data;
}

template <typename Both>
SampleData makeSample (int n, Both both)
{
    return makeSample (n, both, both);
}

using Pair = std::pair<float, float>;
} // namespace

TEST (SampleDataRead, WholePositionsReturnTheSamplesAndWrapBothWays)
{
    juce::Random random (7);
    const auto data = makeSample (
        100,
        [&] (int) { return random.nextFloat() * 2.0f - 1.0f; },
        [&] (int) { return random.nextFloat() * 2.0f - 1.0f; });

    for (int channel = 0; channel < 2; ++channel)
        for (int k = 0; k < 100; ++k)
        {
            const float sample = data.buffer.getSample (channel, k);
            EXPECT_EQ (data.readInterpolated (channel, k, 100), sample) << channel << " " << k;
            EXPECT_EQ (data.readInterpolated (channel, k + 100.0, 100), sample);
            EXPECT_EQ (data.readInterpolated (channel, k - 300.0, 100), sample);
        }

    EXPECT_EQ (data.readInterpolated (0, -1.0, 100), data.buffer.getSample (0, 99)) << "the sample before 0 is the last";
    EXPECT_NEAR (data.readInterpolated (1, 102.3, 100), data.readInterpolated (1, 2.3, 100), 1e-6f);
}

TEST (SampleDataRead, TheCubicFollowsStraightLinesAndCrossesTheEnd)
{
    // A Catmull-Rom cubic through four points on a line stays on the line.
    const auto ramp = makeSample (64, [] (int k) { return 0.25f * float (k) - 3.0f; });
    for (double position : { 1.0, 1.25, 10.5, 30.875, 61.999 })
        EXPECT_NEAR (ramp.readInterpolated (0, position, 64), 0.25 * position - 3.0, 1e-5) << position;

    // Halfway between the last sample and the first: (-y98 + 9 y99 + 9 y0 - y1) / 16.
    const auto wrap = makeSample (100, [] (int k) { return k == 98 ? 0.2f : k == 99 ? 0.6f
                                                                        : k == 0    ? -0.4f
                                                                        : k == 1    ? 0.8f
                                                                                    : 0.0f; });
    EXPECT_NEAR (wrap.readInterpolated (0, -0.5, 100), (-0.2f + 9.0f * 0.6f + 9.0f * -0.4f - 0.8f) / 16.0f, 1e-6f);
    EXPECT_NEAR (wrap.readInterpolated (0, 99.5, 100), wrap.readInterpolated (0, -0.5, 100), 1e-6f);
}

TEST (SampleDataRead, ReadsThatCannotBeServedAreSilent)
{
    const auto tiny = makeSample (3, [] (int) { return 0.9f; });
    for (double position : { 0.0, 1.0, 1.5, -2.0, 7.25 })
        EXPECT_EQ (tiny.readInterpolated (0, position, 3), 0.0f) << "fewer than four samples";

    const auto data = makeSample (16, [] (int k) { return float (k + 1); });
    EXPECT_EQ (data.readInterpolated (2, 3.0, 16), 0.0f) << "no third channel";
    EXPECT_EQ (data.readInterpolated (-1, 3.0, 16), 0.0f);
    EXPECT_EQ (data.readInterpolated (0, std::nan (""), 16), 0.0f);
    EXPECT_EQ (data.readInterpolated (0, INFINITY, 16), 0.0f);

    // A wrap length beyond the buffer wraps over the samples that exist instead of reading past them.
    EXPECT_EQ (data.readInterpolated (0, 17.0, 1000), data.readInterpolated (0, 1.0, 16));
    EXPECT_EQ (SampleData().readInterpolated (0, 0.0, 4), 0.0f) << "an empty record";
}

TEST (SampleDataOverview, ARampGivesItsOwnEndsPerBin)
{
    // 4096 samples from -1 rising by 1/2048: two samples per bin, both below zero in the first
    // half and at or above it in the second.
    const auto v = [] (int k) { return float (k - 2048) / 2048.0f; };
    auto data = makeSample (4096, v);
    data.buildOverview();

    ASSERT_EQ (data.overview.size(), 2048u);
    for (int b = 0; b < 2048; ++b)
    {
        const auto expected = b < 1024 ? Pair { v (2 * b), 0.0f } : Pair { 0.0f, v (2 * b + 1) };
        EXPECT_EQ (data.overview[size_t (b)], expected) << "bin " << b;
    }
}

TEST (SampleDataOverview, ASpikeLandsInExactlyTheBinThatCoversIt)
{
    // The channels are averaged: +0.8 on the left alone shows as +0.4.
    auto data = makeSample (
        10000,
        [] (int k) { return k == 5000 ? 0.8f : k == 0 ? -1.0f
                                                      : 0.0f; },
        [] (int k) { return k == 0 ? -1.0f : k == 9999 ? 0.3f
                                                       : 0.0f; });
    data.buildOverview();

    ASSERT_EQ (data.overview.size(), 2048u);
    for (int b = 0; b < 2048; ++b)
    {
        // 10000 * b / 2048 puts sample 5000 at the start of bin 1024 and 9999 in the last bin.
        const auto expected = b == 0 ? Pair { -1.0f, 0.0f } : b == 1024 ? Pair { 0.0f, 0.4f }
                                                          : b == 2047   ? Pair { 0.0f, 0.15f }
                                                                        : Pair { 0.0f, 0.0f };
        EXPECT_EQ (data.overview[size_t (b)], expected) << "bin " << b;
    }
}

TEST (SampleDataOverview, ShortAndEmptyBuffersStillGiveEveryBin)
{
    // Ten samples: every bin covers one sample, neighbouring bins repeating it.
    auto shortData = makeSample (10, [] (int k) { return k % 2 == 0 ? 0.1f * float (k + 1) : -0.1f * float (k + 1); });
    shortData.buildOverview();
    ASSERT_EQ (shortData.overview.size(), 2048u);
    for (int b = 0; b < 2048; ++b)
    {
        const int k = 10 * b / 2048;
        const float s = shortData.buffer.getSample (0, k);
        EXPECT_EQ (shortData.overview[size_t (b)], (Pair { std::min (s, 0.0f), std::max (s, 0.0f) })) << "bin " << b;
    }
    EXPECT_EQ (shortData.overview[2047].first, shortData.buffer.getSample (0, 9)) << "the last sample is shown";

    // Building again over a different buffer replaces every bin.
    shortData.buffer.setSize (2, 0);
    shortData.buildOverview();
    EXPECT_EQ (shortData.overview, std::vector<Pair> (2048, Pair { 0.0f, 0.0f }));

    auto flat = makeSample (3000, [] (int) { return 0.5f; });
    flat.buildOverview();
    EXPECT_EQ (flat.overview, std::vector<Pair> (2048, Pair { 0.0f, 0.5f }));
}
