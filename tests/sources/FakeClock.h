#pragma once

#include <juce_core/juce_core.h>

/** A millisecond counter under the test's control, for a sample slot's clock. */
namespace fixtures
{
/** What `fakeClock` reads: tests set it and move it on. */
inline juce::uint32 fakeNow = 0;

inline juce::uint32 fakeClock() { return fakeNow; }
} // namespace fixtures
