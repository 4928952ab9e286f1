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

/** What the reverb is set to, all applied at once by `FdnReverb::setParameters`. The defaults
    are the start-up settings that `FdnReverb::prepare` applies. */
struct ReverbSettings
{
    float size = 1.0f; // factor on the base line times, 0.1..3
    float decaySeconds = 3.0f; // time for 60 dB of loss per line
    float dampingHz = 8000.0f; // cutoff of the low-pass in each line's loop
    float modulation = 0.3f; // depth 0..1; also speeds the modulation up (unlimited there)
    float diffusion = 0.7f; // 0..1; 0 turns each diffuser into a plain delay
    float lowCutHz = 20.0f; // cutoff of the output high-pass
    float predelayMs = 0.0f; // 0..500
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

    /** Computes every coefficient from the settings at once; values outside their ranges are
        limited. */
    void setParameters (const ReverbSettings& settings) noexcept;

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
