#pragma once

#include <juce_core/juce_core.h>

#include <iostream>

namespace zeph
{
/** Writes one line of the host's report and flushes it: the driver reads each line as it comes. */
inline void print (const juce::String& line)
{
    std::cout << line << std::endl;
}
} // namespace zeph
