// Prints how long the reverb takes per stereo sample, on noise and on a decaying tail, with and
// without flush-to-zero, so a change to its inner loop can be judged by numbers.
#include "engine/FdnReverb.h"
#include "engine/RoomReverb.h"
#include "processor/Xorshift.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <xmmintrin.h>

namespace
{
constexpr float sampleRate = 48000.0f;
constexpr int seconds = 60; // long enough for the tail to reach the subnormal range

double nanosecondsPerSample (bool noiseInput)
{
    quillane::FdnReverb reverb;
    reverb.prepare (sampleRate);
    reverb.setParameters (quillane::roomReverbSettings (0.6f)); // as the engine sets it at "size" 60 %

    uint32_t rng = 0x9E3779B9u;
    float sink = 0.0f;
    const int n = seconds * static_cast<int> (sampleRate);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
    {
        rng = ambient::xorshift (rng);
        const float in = noiseInput || i == 0 ? ambient::unitDraw (rng) - 0.5f : 0.0f;
        float l, r;
        reverb.processSample (in, -in, l, r);
        sink += l + r;
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    if (sink == 12345.0f)
        std::puts ("");
    return elapsed.count() / n;
}
} // namespace

int main()
{
    for (bool flushToZero : { false, true })
    {
        _MM_SET_FLUSH_ZERO_MODE (flushToZero ? _MM_FLUSH_ZERO_ON : _MM_FLUSH_ZERO_OFF);
        for (bool noise : { true, false })
        {
            const double ns = nanosecondsPerSample (noise);
            std::printf ("reverb, %s, flush-to-zero %s: %.1f ns per stereo sample (%.0fx real time at 48 kHz)\n",
                         noise ? "noise input" : "impulse then silence",
                         flushToZero ? "on" : "off",
                         ns,
                         1.0e9 / (ns * sampleRate));
        }
    }
}
