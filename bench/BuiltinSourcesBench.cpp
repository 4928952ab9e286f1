// Prints how long synthesising each built-in source takes (the first use of each, per module).
#include "sources/BuiltinSources.h"
#include "sources/SampleData.h"

#include <chrono>
#include <cstdio>

int main()
{
    using Clock = std::chrono::steady_clock;
    double total = 0.0;

    for (int i = 0; i < 8; ++i)
    {
        const auto start = Clock::now();
        const auto source = ambient::synthesiseBuiltinSource (i);
        const double ms = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        total += ms;
        std::printf ("%-14s %7.1f ms  (%d samples)\n", ambient::builtinSourceInfo (i).name, ms, source->buffer.getNumSamples());
    }

    std::printf ("all eight      %7.1f ms\n", total);
    return 0;
}
