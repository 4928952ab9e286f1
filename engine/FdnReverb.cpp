#include "engine/FdnReverb.h"

#include "engine/EngineMath.h"
#include "engine/Float4.h"
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace quillane
{
namespace
{
// Mutually prime-ish line lengths keep the echo density even; the diffusers of the right side
// are stretched a little so the two sides decorrelate.
constexpr float baseLineMs[FdnReverb::numLines] = { 29.7f, 37.1f, 41.1f, 43.7f, 53.3f, 59.9f, 67.1f, 73.3f };
constexpr double diffuserMs[FdnReverb::numDiffusersPerSide] = { 4.77, 3.59, 12.73, 9.31 };
constexpr double rightDiffuserStretch = 1.071;
constexpr float startPhases[FdnReverb::numLines] = { 0.0f, 0.785f, 1.57f, 2.355f, 3.14f, 3.925f, 4.71f, 5.495f };

constexpr float minSize = 0.1f, maxSize = 3.0f;
constexpr float minReverbDecaySeconds = 0.05f;
constexpr float maxPredelayMs = 500.0f;
constexpr float maxModDepthSeconds = 0.004f;
constexpr float inputGain = 0.4f; // how strongly the diffused input enters each line
constexpr float outputGain = 0.6f; // level of the four taps summed per side
constexpr float maxDiffusion = 0.72f;

// Preparation sizes: room for the longest modulated line (size 3 x 73.3 ms plus twice the
// deepest modulation, with margin) and for 0.8 s of predelay.
constexpr double lineHeadroomSeconds = 0.02, lineLongestSeconds = 0.225;
constexpr int lineSlack = 68;
constexpr double predelayCapacitySeconds = 0.8;
constexpr int predelaySlack = 4, diffuserSlack = 6;

float onePoleCoefficient (float cutoffHz, float sampleRate) noexcept
{
    const float fc = std::min (std::max (cutoffHz, 1.0f), 0.49f * sampleRate);
    return 1.0f - std::exp (-twoPi * fc / sampleRate);
}

// A decaying tail in the recursive states would otherwise sink into subnormal numbers and stay
// there (a subnormal times a gain near 1 rounds back to itself), which costs dearly on any thread
// that has not turned on flush-to-zero. -600 dB below full scale is silence by any measure.
constexpr float silenceThreshold = 1.0e-30f;

float flushTiny (float x) noexcept
{
    return std::abs (x) < silenceThreshold ? 0.0f : x;
}

float processAllpass (AllpassLine& ap, float x) noexcept
{
    const float d = ap.buffer[static_cast<size_t> ((ap.writeIndex - ap.delay) & ap.mask)];
    const float v = flushTiny (x - ap.coefficient * d);
    ap.buffer[static_cast<size_t> (ap.writeIndex)] = v;
    ap.writeIndex = (ap.writeIndex + 1) & ap.mask;
    return ap.coefficient * v + d;
}
} // namespace

void FdnReverb::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    // Sizes are worked out in double so that e.g. 0.02 s at 44.1 kHz is exactly 882 samples.
    const double sr = sampleRate;

    const int lineSize = static_cast<int> (lineHeadroomSeconds * sr)
                         + static_cast<int> (lineLongestSeconds * sr) + lineSlack;
    for (auto& line : lines)
        line.prepare (lineSize);

    const int predelaySize = predelaySlack + static_cast<int> (predelayCapacitySeconds * sr);
    preLeft.prepare (predelaySize);
    preRight.prepare (predelaySize);

    for (int side = 0; side < 2; ++side)
    {
        const double stretch = side == 0 ? 1.0 : rightDiffuserStretch;
        for (int n = 0; n < numDiffusersPerSide; ++n)
        {
            auto& ap = diffusers[static_cast<size_t> (side * numDiffusersPerSide + n)];
            ap.delay = std::max (1, static_cast<int> (stretch * diffuserMs[n] * sr / 1000.0));
            ap.buffer.assign (static_cast<size_t> (nextPowerOfTwo (ap.delay + diffuserSlack)), 0.0f);
            ap.mask = static_cast<int> (ap.buffer.size()) - 1;
            ap.writeIndex = 0;
        }
    }

    std::copy (std::begin (startPhases), std::end (startPhases), phases);

    reset();
    setParameters (ReverbSettings {});
}

void FdnReverb::reset() noexcept
{
    for (auto& line : lines)
        clearLine (line);
    clearLine (preLeft);
    clearLine (preRight);
    for (auto& ap : diffusers)
        std::fill (ap.buffer.begin(), ap.buffer.end(), 0.0f);
    for (auto& d : damping)
        d.state = 0.0f;
    for (auto& h : highpass)
        h.state = 0.0f;
}

void FdnReverb::setParameters (const ReverbSettings& settings) noexcept
{
    const float sz = std::min (std::max (settings.size, minSize), maxSize);
    const float decaySamples = std::max (settings.decaySeconds, minReverbDecaySeconds) * sampleRate;
    const float dampingCoefficient = onePoleCoefficient (settings.dampingHz, sampleRate);

    for (int k = 0; k < numLines; ++k)
    {
        lengths[k] = sz * baseLineMs[k] * sampleRate / 1000.0f;
        // -60 dB (a factor of 10^-3) per `decaySeconds` of circulation.
        gains[k] = std::pow (10.0f, -3.0f * lengths[k] / decaySamples);
        damping[static_cast<size_t> (k)].coefficient = dampingCoefficient;
    }

    modRate = (0.6f * settings.modulation + 0.15f) * twoPi / sampleRate;
    modDepth = std::min (std::max (settings.modulation, 0.0f), 1.0f) * maxModDepthSeconds * sampleRate;

    const float allpassCoefficient = std::min (std::max (settings.diffusion, 0.0f), 1.0f) * maxDiffusion;
    for (auto& ap : diffusers)
        ap.coefficient = allpassCoefficient;

    const float highpassCoefficient = onePoleCoefficient (settings.lowCutHz, sampleRate);
    for (auto& h : highpass)
        h.coefficient = highpassCoefficient;

    predelay = std::min (std::max (settings.predelayMs, 0.0f), maxPredelayMs) * sampleRate / 1000.0f;
}

void FdnReverb::processSample (float inL, float inR, float& outL, float& outR) noexcept
{
    preLeft.write (inL);
    preRight.write (inR);
    float dL = preLeft.read (predelay);
    float dR = preRight.read (predelay);

    // Alternating sides keeps the two chains' processing order symmetric.
    for (int n = 0; n < numDiffusersPerSide; ++n)
    {
        dL = processAllpass (diffusers[static_cast<size_t> (n)], dL);
        dR = processAllpass (diffusers[static_cast<size_t> (numDiffusersPerSide + n)], dR);
    }

    float o[numLines];
    float sum = 0.0f;
    for (int k = 0; k < numLines; ++k)
    {
        const float s = std::sin (phases[k]);
        phases[k] += (1.0f + 0.137f * static_cast<float> (k)) * modRate;
        if (phases[k] > twoPi)
            phases[k] -= twoPi;

        const float y = lines[static_cast<size_t> (k)].read (lengths[k] + modDepth * (1.0f + s));
        auto& lp = damping[static_cast<size_t> (k)];
        lp.state = flushTiny (lp.state + (y - lp.state) * lp.coefficient);
        o[k] = lp.state * gains[k];
        sum += o[k];
    }

    // Householder feedback for eight lines: I - (2/8) * ones.
    const float m = 0.25f * sum;
    for (int k = 0; k < numLines; ++k)
        lines[static_cast<size_t> (k)].write (o[k] - m + inputGain * ((k & 1) == 0 ? dL : dR));

    const float wetL = outputGain * (o[0] + o[2] - o[4] + o[6]);
    const float wetR = outputGain * (o[1] - o[3] + o[5] + o[7]);

    highpass[0].state = flushTiny (highpass[0].state + (wetL - highpass[0].state) * highpass[0].coefficient);
    highpass[1].state = flushTiny (highpass[1].state + (wetR - highpass[1].state) * highpass[1].coefficient);
    outL = wetL - highpass[0].state;
    outR = wetR - highpass[1].state;
}
ZEPH_SIMD_CLONES void FdnReverb::processBlock (const float* inL, const float* inR, float* outL, float* outR, int n) noexcept
{
    using simd::Float4;
    using simd::Int4;

    const bool linesLongEnough = std::all_of (std::begin (lengths), std::end (lengths), [n] (float length) { return length >= static_cast<float> (n); });
    if (n > maxBlock || ! linesLongEnough)
    {
        for (int i = 0; i < n; ++i)
            processSample (inL[i], inR[i], outL[i], outR[i]);
        return;
    }

    // Predelay and diffusers: the lines' input for the whole block.
    float diffusedL[maxBlock], diffusedR[maxBlock];
    for (int i = 0; i < n; ++i)
    {
        preLeft.write (inL[i]);
        preRight.write (inR[i]);
        float dL = preLeft.read (predelay);
        float dR = preRight.read (predelay);
        for (int k = 0; k < numDiffusersPerSide; ++k)
        {
            dL = processAllpass (diffusers[static_cast<size_t> (k)], dL);
            dR = processAllpass (diffusers[static_cast<size_t> (numDiffusersPerSide + k)], dR);
        }
        diffusedL[i] = dL;
        diffusedR[i] = dR;
    }

    // The lines' outputs for the whole block, four lines to a vector. Every line reads at least
    // n samples back, so nothing this block writes is read yet; all lines share one write index.
    constexpr int quads = numLines / 4;
    const int mask = lines[0].mask;
    const int writeStart = lines[0].writeIndex;
    Float4 phase[quads], step[quads], length[quads], gain[quads], state[quads], coefficient[quads];
    for (int q = 0; q < quads; ++q)
    {
        alignas (16) float factor[4], stateNow[4], coefficientNow[4];
        for (int k = 0; k < 4; ++k)
        {
            factor[k] = 1.0f + 0.137f * static_cast<float> (4 * q + k);
            stateNow[k] = damping[static_cast<size_t> (4 * q + k)].state;
            coefficientNow[k] = damping[static_cast<size_t> (4 * q + k)].coefficient;
        }
        phase[q] = simd::loadUnaligned (phases + 4 * q);
        step[q] = simd::load (factor) * simd::broadcast (modRate);
        length[q] = simd::loadUnaligned (lengths + 4 * q);
        gain[q] = simd::loadUnaligned (gains + 4 * q);
        state[q] = simd::load (stateNow);
        coefficient[q] = simd::load (coefficientNow);
    }

    const Float4 depth = simd::broadcast (modDepth), one = simd::broadcast (1.0f), zero = simd::broadcast (0.0f);
    const Float4 fullTurn = simd::broadcast (twoPi), silence = simd::broadcast (silenceThreshold);
    alignas (16) float o[maxBlock][numLines];

    for (int i = 0; i < n; ++i)
    {
        for (int q = 0; q < quads; ++q)
        {
            alignas (16) float now[4], sine[4];
            simd::store (now, phase[q]);
            for (int k = 0; k < 4; ++k)
                sine[k] = std::sin (now[k]);

            // The phase steps on and drops by a full turn past 2 pi (x - 0 leaves the others).
            phase[q] = phase[q] + step[q];
            phase[q] = phase[q] - simd::keep (fullTurn, simd::lessThan (fullTurn, phase[q]));

            // DelayLine::read at (write index - 1) - delay, a delay below 0 (or NaN) read as 0.
            Float4 delay = length[q] + depth * (one + simd::load (sine));
            delay = simd::keep (delay, simd::lessThan (zero, delay));
            const Int4 whole = simd::truncate (delay);
            const Float4 fraction = delay - simd::toFloat (whole);

            alignas (16) int32_t back[4];
            alignas (16) float newer[4], older[4];
            simd::store (back, whole);
            for (int k = 0; k < 4; ++k)
            {
                const float* buffer = lines[static_cast<size_t> (4 * q + k)].buffer.data();
                newer[k] = buffer[(writeStart + i - 1 - back[k]) & mask];
                older[k] = buffer[(writeStart + i - 2 - back[k]) & mask];
            }
            const Float4 newerV = simd::load (newer);
            const Float4 y = newerV + (simd::load (older) - newerV) * fraction;

            const Float4 next = state[q] + (y - state[q]) * coefficient[q];
            state[q] = simd::keep (next, simd::atLeast (simd::abs (next), silence) | simd::isNaN (next));
            simd::store (o[i] + 4 * q, state[q] * gain[q]);
        }
    }

    for (int q = 0; q < quads; ++q)
    {
        simd::storeUnaligned (phases + 4 * q, phase[q]);
        alignas (16) float stateNow[4];
        simd::store (stateNow, state[q]);
        for (int k = 0; k < 4; ++k)
            damping[static_cast<size_t> (4 * q + k)].state = stateNow[k];
    }

    // Feedback, taps and output high-pass, sample by sample.
    for (int i = 0; i < n; ++i)
    {
        const float* out = o[i];
        float sum = 0.0f;
        for (int k = 0; k < numLines; ++k)
            sum += out[k];

        const float m = 0.25f * sum;
        for (int k = 0; k < numLines; ++k)
            lines[static_cast<size_t> (k)].write (out[k] - m + inputGain * ((k & 1) == 0 ? diffusedL[i] : diffusedR[i]));

        const float wetL = outputGain * (out[0] + out[2] - out[4] + out[6]);
        const float wetR = outputGain * (out[1] - out[3] + out[5] + out[7]);

        highpass[0].state = flushTiny (highpass[0].state + (wetL - highpass[0].state) * highpass[0].coefficient);
        highpass[1].state = flushTiny (highpass[1].state + (wetR - highpass[1].state) * highpass[1].coefficient);
        outL[i] = wetL - highpass[0].state;
        outR[i] = wetR - highpass[1].state;
    }
}
} // namespace quillane
