#pragma once

#include <ctime>

namespace bench
{
/** CPU seconds the calling thread has used so far: what a measured stretch of work cost that
    thread alone, whatever else the machine was doing. */
inline double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}
} // namespace bench
