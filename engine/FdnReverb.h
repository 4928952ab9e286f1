#pragma once

#include "sources/DelayLine.h"

#include <array>
#include <vector>

namespace quillane
{
/** A Schroeder allpass on a power-of-two ring buffer; with coefficient 0 it is a plain delay of
    `delay` samples. */
struct AllpassLine
{
    std::vector<float> buffer;
    int mask = 0;
    int writeIndex = 0;
    int delay = 1;
    float coefficient = 0.5f;
};

/** The string engine's stereo reverb: a feedback delay network of eight modulated, damped lines
    joined by a Householder matrix, fed through a predelay and four allpass diffusers per side,
    with a high-pass on the output.

    `prepare` sizes every buffer for the largest parameter values (size 3 with full modulation,
    500 ms of predelay) and must not overlap rendering; afterwards `setParameters` (once per
    block) and `processSample` run on the audio thread and allocate nothing. Unusable before
    `prepare`. */
struct FdnReverb
{
    static constexpr int numLines = 8;
    static constexpr int numDiffusersPerSide = 4;

    /** A one-pole filter's running state and its coefficient (1 - exp(-2 pi fc / sr)). */
    struct OnePole
    {
        float state = 0.0f;
        float coefficient = 1.0f;
    };

    float sampleRate = 44100.0f;
    std::array<DelayLine, numLines> lines;
    std::array<OnePole, numLines> damping;
    float lengths[numLines] {}; // base delay of each line, samples
    float gains[numLines] {}; // loop gain of each line
    float phases[numLines] {}; // modulation phase of each line, radians
    float modDepth = 0.0f; // samples
    float modRate = 0.0f; // phase step per sample of line 0, radians
    float predelay = 0.0f; // samples
    DelayLine preLeft, preRight;
    std::array<AllpassLine, 2 * numDiffusersPerSide> diffusers; // left 1..4, then right 1..4
    std::array<OnePole, 2> highpass; // left, right

    /** Sizes the buffers for `newSampleRate`, resets and applies the start-up parameters.
        Allocates: call before rendering, never during it. */
    void prepare (float newSampleRate);

    /** Zeroes every buffer and filter state; write positions and phases stay. */
    void reset() noexcept;

    /** size: factor on the base line times (0.1..3); decay: seconds for 60 dB of loss per line;
        damping and lowCut: Hz; modulation: 0..1 (depth), also speeds the modulation up;
        diffusion: 0..1; predelayMs: 0..500. Computes every coefficient at once. */
    void setParameters (float size, float decay, float dampingHz, float modulation, float diffusion, float lowCut, float predelayMs) noexcept;

    void processSample (float inL, float inR, float& outL, float& outR) noexcept;

    /** n samples at once, exactly as n calls of processSample would give them. While every line
        is at least n samples long (always so for the engine's settings) no line reads what the
        same block writes, so the lines run for the whole block before the feedback is written;
        otherwise it falls back to processSample. */
    void processBlock (const float* inL, const float* inR, float* outL, float* outR, int n) noexcept;
    static constexpr int maxBlock = 64;

    static void clearLine (DelayLine& line) noexcept { line.clear(); }
};
} // namespace quillane
