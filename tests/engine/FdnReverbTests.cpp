// The engine's reverb driven sample by sample, as the output stage drives it. These tests run
// without flush-to-zero on purpose: the reverb must stay clean on any thread.
#include "engine/FdnReverb.h"
#include "engine/RoomReverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using quillane::FdnReverb;
using quillane::ReverbSettings;

namespace
{
constexpr double testRates[] = { 44100.0, 48000.0, 96000.0 };

/** The engine's voicing (damping, modulation, diffusion, low cut, predelay) with the room's
    size and decay chosen by the test. */
ReverbSettings engineVoicing (float size, float decaySeconds)
{
    auto settings = quillane::roomReverbSettings (0.6f);
    settings.size = size;
    settings.decaySeconds = decaySeconds;
    return settings;
}

struct Tail
{
    std::vector<float> left, right;
};

/** Sends one unit impulse into both inputs, then silence, for `seconds`. */
Tail impulseResponse (FdnReverb& reverb, double sampleRate, double seconds)
{
    const auto n = static_cast<size_t> (seconds * sampleRate);
    Tail tail { std::vector<float> (n), std::vector<float> (n) };
    for (size_t i = 0; i < n; ++i)
    {
        const float in = i == 0 ? 1.0f : 0.0f;
        reverb.processSample (in, in, tail.left[i], tail.right[i]);
    }
    return tail;
}

FdnReverb preparedReverb (double sampleRate)
{
    FdnReverb reverb;
    reverb.prepare (static_cast<float> (sampleRate));
    return reverb;
}

/** Level in dB of the energy of both sides over [start, start + length) seconds. */
double windowLevelDb (const Tail& tail, double sampleRate, double start, double length)
{
    const auto first = static_cast<size_t> (start * sampleRate);
    const auto last = std::min (tail.left.size(), static_cast<size_t> ((start + length) * sampleRate));
    double energy = 0.0;
    for (size_t i = first; i < last; ++i)
        energy += double (tail.left[i]) * tail.left[i] + double (tail.right[i]) * tail.right[i];
    return 10.0 * std::log10 (energy / double (last - first) + 1e-300);
}

/** Seconds for 60 dB of decay, from the slope between two windows of the tail. */
double measuredDecaySeconds (const Tail& tail, double sampleRate, double t1, double t2)
{
    constexpr double window = 0.1;
    const double drop = windowLevelDb (tail, sampleRate, t1, window) - windowLevelDb (tail, sampleRate, t2, window);
    return 60.0 * (t2 - t1) / drop;
}

size_t firstNonZero (const std::vector<float>& signal)
{
    return static_cast<size_t> (std::find_if (signal.begin(), signal.end(), [] (float v) { return v != 0.0f; }) - signal.begin());
}

bool isClean (float v)
{
    return std::isfinite (v) && std::fpclassify (v) != FP_SUBNORMAL;
}

int countUnclean (const std::vector<float>& values)
{
    return static_cast<int> (std::count_if (values.begin(), values.end(), [] (float v) { return ! isClean (v); }));
}

/** Every stored sample and filter state of the reverb that is NaN, infinite or subnormal. */
int countUncleanState (const FdnReverb& reverb)
{
    int count = countUnclean (reverb.preLeft.buffer) + countUnclean (reverb.preRight.buffer);
    for (const auto& line : reverb.lines)
        count += countUnclean (line.buffer);
    for (const auto& ap : reverb.diffusers)
        count += countUnclean (ap.buffer);
    for (const auto& d : reverb.damping)
        count += isClean (d.state) ? 0 : 1;
    for (const auto& h : reverb.highpass)
        count += isClean (h.state) ? 0 : 1;
    return count;
}
} // namespace

TEST (FdnReverb, PreparationSizesTheBuffersForTheLargestSettings)
{
    struct Case
    {
        double rate;
        size_t lineSize, predelaySize;
    };
    for (const auto& c : { Case { 44100.0, 16384, 65536 }, Case { 48000.0, 16384, 65536 }, Case { 96000.0, 32768, 131072 } })
    {
        SCOPED_TRACE (c.rate);
        auto reverb = preparedReverb (c.rate);
        for (const auto& line : reverb.lines)
            EXPECT_EQ (line.buffer.size(), c.lineSize);
        EXPECT_EQ (reverb.preLeft.buffer.size(), c.predelaySize);
        EXPECT_EQ (reverb.preRight.buffer.size(), c.predelaySize);

        // The longest line at size 3 with full modulation must still be read inside its buffer.
        reverb.setParameters ({ .size = 5.0f, .modulation = 1.0f, .predelayMs = 700.0f });
        EXPECT_LT (reverb.lengths[7] + 2.0f * reverb.modDepth + 2.0f, float (c.lineSize));
        EXPECT_LT (reverb.predelay + 2.0f, float (c.predelaySize));
    }

    auto reverb = preparedReverb (48000.0);
    const int expectedDelays[] = { 228, 172, 611, 446, 245, 184, 654, 478 };
    for (size_t i = 0; i < reverb.diffusers.size(); ++i)
    {
        EXPECT_EQ (reverb.diffusers[i].delay, expectedDelays[i]) << "diffuser " << i;
        EXPECT_GE (int (reverb.diffusers[i].buffer.size()), expectedDelays[i] + 6);
    }
}

TEST (FdnReverb, ParametersGiveTheLineLengthsGainsAndPredelay)
{
    auto reverb = preparedReverb (48000.0);

    reverb.setParameters ({ .size = 1.0f, .decaySeconds = 3.0f, .predelayMs = 20.0f });
    EXPECT_NEAR (reverb.lengths[0], 1425.6f, 0.01f);
    EXPECT_NEAR (reverb.gains[0], 0.934f, 0.001f);
    EXPECT_NEAR (reverb.lengths[7], 3518.4f, 0.01f);
    EXPECT_NEAR (reverb.gains[7], 0.845f, 0.001f);
    EXPECT_FLOAT_EQ (reverb.predelay, 960.0f);

    // What the engine asks for at "size" 60 %: factor 1.84, 6.9 s.
    reverb.setParameters (quillane::roomReverbSettings (0.6f));
    EXPECT_NEAR (reverb.lengths[0], 2623.1f, 0.5f);
    EXPECT_NEAR (reverb.gains[0], 0.947f, 0.001f);

    struct Limit
    {
        float size, predelayMs, expectedLength0, expectedPredelay;
    };
    for (const auto& c : { Limit { 0.05f, 700.0f, 142.56f, 24000.0f }, Limit { 5.0f, -3.0f, 4276.8f, 0.0f } })
    {
        reverb.setParameters ({ .size = c.size, .predelayMs = c.predelayMs });
        EXPECT_NEAR (reverb.lengths[0], c.expectedLength0, 0.01f) << "size " << c.size;
        EXPECT_FLOAT_EQ (reverb.predelay, c.expectedPredelay) << "predelay " << c.predelayMs;
    }
}

TEST (FdnReverb, AnImpulseGivesAFiniteStereoTailThatDecaysAsSet)
{
    for (double rate : testRates)
    {
        double previousDecay = 0.0;
        for (float decay : { 0.5f, 1.0f, 2.0f, 4.0f })
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, decay " + std::to_string (decay) + " s");
            auto reverb = preparedReverb (rate);
            reverb.setParameters (engineVoicing (1.0f, decay));
            const auto tail = impulseResponse (reverb, rate, 0.3 + 1.2 * decay);

            EXPECT_EQ (countUnclean (tail.left) + countUnclean (tail.right), 0);

            // Both sides carry the tail, and not as one copied signal.
            double left = 0.0, right = 0.0, cross = 0.0;
            for (size_t i = 0; i < tail.left.size(); ++i)
            {
                left += double (tail.left[i]) * tail.left[i];
                right += double (tail.right[i]) * tail.right[i];
                cross += double (tail.left[i]) * tail.right[i];
            }
            EXPECT_GT (left, 1e-3);
            EXPECT_GT (right, 1e-3);
            EXPECT_LT (std::abs (cross) / std::sqrt (left * right), 0.5);

            // 60 dB per `decay` seconds, shortened a little by the damping in the loop.
            const double measured = measuredDecaySeconds (tail, rate, 0.2, 0.2 + decay);
            EXPECT_GT (measured, 0.8 * decay);
            EXPECT_LT (measured, 1.05 * decay);
            EXPECT_GT (measured, previousDecay);
            previousDecay = measured;
        }
    }
}

TEST (FdnReverb, StaysCleanThroughThirtySecondsOfSilence)
{
    // Without flush-to-zero a decaying tail would sink into subnormal numbers and stay there.
    for (float decay : { 0.05f, 0.5f, 3.0f, 10.5f })
    {
        SCOPED_TRACE (decay);
        auto reverb = preparedReverb (48000.0);
        reverb.setParameters (engineVoicing (1.0f, decay));
        const auto tail = impulseResponse (reverb, 48000.0, 30.0);

        EXPECT_EQ (countUnclean (tail.left) + countUnclean (tail.right), 0);
        EXPECT_EQ (countUncleanState (reverb), 0);
        // 30 s is at least 170 dB of decay at the longest time the engine asks for.
        EXPECT_LT (std::abs (tail.left.back()), 1e-7f);
        EXPECT_LT (std::abs (tail.right.back()), 1e-7f);
    }
}

TEST (FdnReverb, PredelayDelaysTheFirstOutputByTheSetTime)
{
    const float engineDiffusion = quillane::roomReverbSettings (0.6f).diffusion;
    for (double rate : testRates)
    {
        // No modulation, so every line is exactly as long as set and the onsets can be compared.
        auto onset = [rate] (float predelayMs, float diffusion) {
            auto reverb = preparedReverb (rate);
            auto settings = engineVoicing (1.0f, 2.0f);
            settings.modulation = 0.0f;
            settings.diffusion = diffusion;
            settings.predelayMs = predelayMs;
            reverb.setParameters (settings);
            return std::pair { firstNonZero (impulseResponse (reverb, rate, 0.8).left), reverb };
        };

        const auto [direct, reverb] = onset (0.0f, engineDiffusion);
        SCOPED_TRACE (rate);
        // Nothing comes out before the shortest line has been passed once.
        EXPECT_GE (double (direct), double (reverb.lengths[0]));
        EXPECT_LE (double (direct), double (reverb.lengths[0]) + 2.0);

        for (float ms : { 20.0f, 100.0f, 500.0f })
            EXPECT_EQ (onset (ms, engineDiffusion).first - direct, static_cast<size_t> (std::lround (ms * rate / 1000.0))) << ms;
        EXPECT_EQ (onset (700.0f, engineDiffusion).first - direct, static_cast<size_t> (std::lround (0.5 * rate))) << "at most 500 ms";

        // Without diffusion the four allpasses of a side become plain delays in series.
        int leftDiffuserDelays = 0;
        for (int n = 0; n < FdnReverb::numDiffusersPerSide; ++n)
            leftDiffuserDelays += reverb.diffusers[static_cast<size_t> (n)].delay;
        EXPECT_EQ (onset (0.0f, 0.0f).first - direct, static_cast<size_t> (leftDiffuserDelays));
    }
}

TEST (FdnReverb, ResetSilencesTheTailAndStartsAfresh)
{
    auto reverb = preparedReverb (48000.0);
    auto settings = engineVoicing (1.5f, 4.0f);
    settings.modulation = 0.0f;
    settings.predelayMs = 10.0f;
    reverb.setParameters (settings);
    const auto fresh = impulseResponse (reverb, 48000.0, 0.5);

    reverb.reset();
    float left = 1.0f, right = 1.0f;
    reverb.processSample (0.0f, 0.0f, left, right);
    EXPECT_EQ (left, 0.0f);
    EXPECT_EQ (right, 0.0f);

    // Write positions stay where they were, which an unmodulated network cannot hear.
    reverb.reset();
    const auto again = impulseResponse (reverb, 48000.0, 0.5);
    EXPECT_EQ (again.left, fresh.left);
    EXPECT_EQ (again.right, fresh.right);
}

// The output stage hands the reverb a chunk at a time: blocks must give exactly the samples of
// sample-by-sample processing, including blocks longer than the shortest line (which fall back)
// and a tail long enough for the lines' feedback and phase wraps to matter.
TEST (FdnReverb, BlocksGiveTheSamplesOfSampleBySampleProcessing)
{
    struct Case
    {
        float size;
        float modulation;
        int blockSize;
    };
    // At 48 kHz size 0.1 makes line 0 142.6 samples long, size 0.01 (clamped to 0.1) the same.
    const Case cases[] = { { 1.84f, 0.4f, 64 }, { 0.4f, 0.4f, 1 }, { 2.8f, 1.0f, 37 }, { 0.1f, 0.0f, 64 }, { 0.01f, 1.0f, 64 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("size " + std::to_string (c.size) + ", block " + std::to_string (c.blockSize));
        auto bySample = preparedReverb (48000.0);
        auto inBlocks = preparedReverb (48000.0);
        for (auto* reverb : { &bySample, &inBlocks })
        {
            auto settings = engineVoicing (c.size, 6.9f);
            settings.modulation = c.modulation;
            reverb->setParameters (settings);
        }

        uint32_t noise = 12345;
        const int total = 96000;
        std::vector<float> in[2], expected[2], got[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            in[ch].resize (total);
            expected[ch].resize (total);
            got[ch].resize (total);
        }
        for (int i = 0; i < total; ++i)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // A burst of noise, then silence for the tail.
                in[ch][static_cast<size_t> (i)] = i < 4800 ? static_cast<float> (noise >> 8) / 16777216.0f - 0.5f : 0.0f;
            }
        }

        for (size_t i = 0; i < static_cast<size_t> (total); ++i)
            bySample.processSample (in[0][i], in[1][i], expected[0][i], expected[1][i]);
        for (int start = 0; start < total; start += c.blockSize)
        {
            const int n = std::min (c.blockSize, total - start);
            const auto at = static_cast<size_t> (start);
            inBlocks.processBlock (&in[0][at], &in[1][at], &got[0][at], &got[1][at], n);
        }

        int differing = 0;
        float peak = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
        {
            for (size_t i = 0; i < static_cast<size_t> (total); ++i)
            {
                differing += std::memcmp (&expected[ch][i], &got[ch][i], sizeof (float)) != 0 ? 1 : 0;
                peak = std::max (peak, std::abs (got[ch][i]));
            }
        }
        EXPECT_EQ (differing, 0);
        EXPECT_GT (peak, 0.01f);
        for (int k = 0; k < FdnReverb::numLines; ++k)
            EXPECT_EQ (bySample.phases[k], inBlocks.phases[k]) << "line " << k;
    }
}
