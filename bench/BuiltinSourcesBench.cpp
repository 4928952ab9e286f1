// Prints how long synthesising each built-in source takes (the first use of each, per module).
#include "sources/BuiltinSources.h"
#include "sources/SampleData.h"

#include <chrono>
#include <cstdio>

// The main loop synthesises each source once and times only that call; the reading of its levels
// happens afterwards.
int main()
{
    using Clock = std::chrono::steady_clock;
    double total = 0.0;

    // Indices 0 to 7 are the eight built-in sources, and the total printed after the loop is the
    // sum of their times.
    for (int i = 0; i < 8; ++i)
    {
        const auto start = Clock::now();
        const auto source = ambient::synthesiseBuiltinSource (i);
        const double ms = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        total += ms;
        const auto& b = source->buffer;
        // This is the mean of the two channels' RMS over the whole buffer, so the buffer must have
        // at least two channels.
        const float rms = 0.5f * (b.getRMSLevel (0, 0, b.getNumSamples()) + b.getRMSLevel (1, 0, b.getNumSamples()));
        std::printf ("%-14s %7.1f ms  (%d samples, rms %.4f, peak %.4f)\n", ambient::builtinSourceInfo (i).name, ms, b.getNumSamples(), static_cast<double> (rms), static_cast<double> (b.getMagnitude (0, b.getNumSamples())));
    }

    std::printf ("all eight      %7.1f ms\n", total);
    return 0;
}
