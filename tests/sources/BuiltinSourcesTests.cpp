/*
 * Checks the eight built-in sources against a table of expected names, categories, lengths and
 * loudness targets, and checks how they are made and cached. makeBuiltinSource returns a shared
 * record that later calls hand back again, while synthesiseBuiltinSource builds a new record on
 * each call. The tests compare the two for identical samples and distinct pointers, including when
 * both run on different threads at once. Small helpers measure a channel's mean and RMS, compare
 * raw sample memory, and correlate mono sums so that no two sources sound like copies.
 */
#include "sources/BuiltinSources.h"
#include "sources/SampleData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
using namespace ambient;

// One row per built-in index, in the order makeBuiltinSource numbers them; samples is frames per
// channel, so 576000 frames at 48 kHz is 12 s and 480000 is 10 s.
struct Expected
{
    const char* name;
    const char* category;
    int samples;
    double level; // RMS target, unless the 0.89 peak ceiling binds first
};

const Expected builtinTable[] = {
    { "Felt Piano", "Keys", 576000, 0.12 },
    { "Glass Choir", "Voice", 480000, 0.12 },
    { "Rain Garden", "Field", 576000, 0.09 },
    { "Nylon Phrase", "Guitar", 480000, 0.12 },
    { "Bowed Metal", "Metal", 576000, 0.12 },
    { "Breath Flute", "Wind", 480000, 0.12 },
    { "Tape Strings", "Strings", 576000, 0.12 },
    { "Music Box", "Tines", 480000, 0.12 },
};

// Mean over every frame of one channel, summed in double so that hundreds of thousands of small
// floats do not lose precision.
double channelMean (const juce::AudioBuffer<float>& b, int c)
{
    double sum = 0.0;
    for (int i = 0; i < b.getNumSamples(); ++i)
        sum += b.getSample (c, i);
    return sum / b.getNumSamples();
}

// Root mean square of one channel: each sample is widened to double before squaring, then the mean
// of the squares is rooted.
double channelRms (const juce::AudioBuffer<float>& b, int c)
{
    double sum = 0.0;
    for (int i = 0; i < b.getNumSamples(); ++i)
        sum += static_cast<double> (b.getSample (c, i)) * b.getSample (c, i);
    return std::sqrt (sum / b.getNumSamples());
}

// Bitwise equality of both channels: a length mismatch fails first, then each channel's floats are
// compared with memcmp, so only identical samples pass, not merely close ones.
bool sameSamples (const SampleData& a, const SampleData& b)
{
    if (a.buffer.getNumSamples() != b.buffer.getNumSamples())
        return false;
    for (int c = 0; c < 2; ++c)
        if (std::memcmp (a.buffer.getReadPointer (c), b.buffer.getReadPointer (c), sizeof (float) * static_cast<size_t> (a.buffer.getNumSamples())) != 0)
            return false;
    return true;
}

/** Correlation of the mono sums over the shorter length: near 1 for copies of one sound. */
double correlation (const SampleData& a, const SampleData& b)
{
    // Only the overlapping frames are compared, so a 480000-frame source and a 576000-frame one
    // correlate over their first 480000 frames.
    const int n = std::min (a.buffer.getNumSamples(), b.buffer.getNumSamples());
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double x = a.buffer.getSample (0, i) + a.buffer.getSample (1, i);
        const double y = b.buffer.getSample (0, i) + b.buffer.getSample (1, i);
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    // Normalised cross-correlation: ab over the root of aa times bb lies between -1 and 1.
    return ab / std::sqrt (aa * bb);
}

TEST (BuiltinSources, EachIsItsTableLengthInStereoAt48kHzFadedCentredAndNormalised)
{
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (builtinTable[i].name);
        const auto source = makeBuiltinSource (i);
        ASSERT_NE (source, nullptr);
        const auto& b = source->buffer;

        EXPECT_STREQ (builtinSourceInfo (i).name, builtinTable[i].name);
        EXPECT_STREQ (builtinSourceInfo (i).category, builtinTable[i].category);
        EXPECT_EQ (source->name, builtinTable[i].name);
        EXPECT_TRUE (source->path.isEmpty());
        EXPECT_EQ (source->sampleRate, 48000.0);
        ASSERT_EQ (b.getNumChannels(), 2);
        ASSERT_EQ (b.getNumSamples(), builtinTable[i].samples);
        EXPECT_EQ (source->overview.size(), 2048u);

        const int last = b.getNumSamples() - 1;
        float peak = 0.0f;
        bool finite = true;
        // Both ends must be exactly zero, which the fades give, and every sample must be finite
        // while the peak is gathered over both channels.
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_EQ (b.getSample (c, 0), 0.0f);
            EXPECT_EQ (b.getSample (c, last), 0.0f);
            EXPECT_NEAR (channelMean (b, c), 0.0, 2.0e-4); // what is left after the fades
            for (int k = 0; k < b.getNumSamples(); ++k)
            {
                finite = finite && std::isfinite (b.getSample (c, k));
                peak = std::max (peak, std::abs (b.getSample (c, k)));
            }
        }
        EXPECT_TRUE (finite);
        // The 1.0001 factor lets a peak that was scaled to the 0.89 ceiling round just above it.
        EXPECT_LE (peak, 0.89f * 1.0001f);

        const double rms = 0.5 * (channelRms (b, 0) + channelRms (b, 1));
        EXPECT_GT (rms, 0.01) << "a source must be audible";
        // Either the loudness target is met or the peak ceiling stopped it short.
        if (std::abs (rms - builtinTable[i].level) > 1.0e-3 * builtinTable[i].level)
        {
            // Falling short of the target is accepted only when the peak sits at the ceiling,
            // meaning the gain was limited; a source louder than its target fails here.
            EXPECT_LT (rms, builtinTable[i].level);
            EXPECT_NEAR (peak, 0.89f, 1.0e-4f);
        }
    }
}

TEST (BuiltinSources, AreDeterministicCachedAndDistinct)
{
    // Synthesised on a second thread while the main thread fills the cache, so both paths run at
    // the same time and must still agree sample for sample.
    std::shared_ptr<SampleData> fresh[8];
    std::thread other ([&] {
        for (int i = 0; i < 8; ++i)
            fresh[i] = synthesiseBuiltinSource (i); // another thread, another time: the same samples
    });

    std::shared_ptr<SampleData> cached[8];
    for (int i = 0; i < 8; ++i)
        cached[i] = makeBuiltinSource (i);
    other.join();

    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (builtinTable[i].name);
        EXPECT_TRUE (sameSamples (*fresh[i], *cached[i]));
        // Same samples, different records: the freshly synthesised one is not the cached pointer.
        EXPECT_NE (fresh[i], cached[i]);
        EXPECT_EQ (makeBuiltinSource (i), cached[i]); // the second call returns the stored record

        // Each pair is checked once (j < i), 28 pairs for 8 sources; a correlation magnitude under
        // 0.5 means no two are near copies.
        for (int j = 0; j < i; ++j)
            EXPECT_LT (std::abs (correlation (*cached[i], *cached[j])), 0.5) << "like " << builtinTable[j].name;
    }

    // Out-of-range indices are clamped: -3 gives the first source and 12 the last.
    EXPECT_EQ (makeBuiltinSource (-3), cached[0]);
    EXPECT_EQ (makeBuiltinSource (12), cached[7]);
}

TEST (BuiltinSources, RacingCallersBothGetTheRecordStoredFirst)
{
    std::shared_ptr<SampleData> a, b;
    // Both threads ask for the same index at once; whichever stores first, the other must receive
    // that same shared record rather than a second copy.
    std::thread first ([&] { a = makeBuiltinSource (5); });
    std::thread second ([&] { b = makeBuiltinSource (5); });
    first.join();
    second.join();
    EXPECT_EQ (a, b);
}
} // namespace
