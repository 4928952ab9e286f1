#include "engine/FdnReverb.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace quillane
{
namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Mutually prime-ish line lengths keep the echo density even; the diffusers of the right side
// are stretched a little so the two sides decorrelate.
constexpr float baseLineMs[FdnReverb::numLines] = { 29.7f, 37.1f, 41.1f, 43.7f, 53.3f, 59.9f, 67.1f, 73.3f };
constexpr double diffuserMs[FdnReverb::numDiffusersPerSide] = { 4.77, 3.59, 12.73, 9.31 };
constexpr double rightDiffuserStretch = 1.071;
constexpr float startPhases[FdnReverb::numLines] = { 0.0f, 0.785f, 1.57f, 2.355f, 3.14f, 3.925f, 4.71f, 5.495f };

constexpr float minSize = 0.1f, maxSize = 3.0f;
constexpr float minDecaySeconds = 0.05f;
constexpr float maxPredelayMs = 500.0f;
constexpr float maxModDepthSeconds = 0.004f;
constexpr float inputGain = 0.4f;  // how strongly the diffused input enters each line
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
    setParameters (1.0f, 3.0f, 8000.0f, 0.3f, 0.7f, 20.0f, 0.0f);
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

void FdnReverb::setParameters (float size, float decay, float dampingHz, float modulation,
                               float diffusion, float lowCut, float predelayMs) noexcept
{
    const float sz = std::min (std::max (size, minSize), maxSize);
    const float decaySamples = std::max (decay, minDecaySeconds) * sampleRate;
    const float dampingCoefficient = onePoleCoefficient (dampingHz, sampleRate);

    for (int k = 0; k < numLines; ++k)
    {
        lengths[k] = sz * baseLineMs[k] * sampleRate / 1000.0f;
        // -60 dB (a factor of 10^-3) per `decay` seconds of circulation.
        gains[k] = std::pow (10.0f, -3.0f * lengths[k] / decaySamples);
        damping[static_cast<size_t> (k)].coefficient = dampingCoefficient;
    }

    modRate = (0.6f * modulation + 0.15f) * twoPi / sampleRate;
    modDepth = std::min (std::max (modulation, 0.0f), 1.0f) * maxModDepthSeconds * sampleRate;

    const float allpassCoefficient = std::min (std::max (diffusion, 0.0f), 1.0f) * maxDiffusion;
    for (auto& ap : diffusers)
        ap.coefficient = allpassCoefficient;

    const float highpassCoefficient = onePoleCoefficient (lowCut, sampleRate);
    for (auto& h : highpass)
        h.coefficient = highpassCoefficient;

    predelay = std::min (std::max (predelayMs, 0.0f), maxPredelayMs) * sampleRate / 1000.0f;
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
} // namespace quillane
