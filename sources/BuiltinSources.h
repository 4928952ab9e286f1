#pragma once

#include <memory>

namespace ambient
{
class SampleData;

/** One row of the built-in source table. */
struct BuiltinSourceInfo
{
    const char* name;
    const char* category;
    double seconds;
};

/** The eight built-in sources in index order; `index` is clamped to 0..7. */
const BuiltinSourceInfo& builtinSourceInfo (int index);

/** The built-in wind source `index` (clamped to 0..7): synthesised on first use at 48 kHz in
    stereo, then cached and shared by every instance until JUCE shuts down (when the last instance
    goes). The cache's
    mutex is never held while synthesising; two racing callers may both synthesise, and both get
    the record stored first. Any thread but the audio thread. The record is never modified. */
std::shared_ptr<SampleData> makeBuiltinSource (int index);

/** Synthesises source `index` afresh, bypassing the cache (for tests and benchmarks). */
std::shared_ptr<SampleData> synthesiseBuiltinSource (int index);
} // namespace ambient
