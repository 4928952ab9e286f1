#pragma once

#include <juce_core/juce_core.h>

namespace zeph
{
/** Prints the VST3 module's own factory and class descriptions as the SDK reports them to a
    host: vendor, flags, class ids, categories, sub-categories, versions. */
bool printFactoryInfo (const juce::File& bundle);
} // namespace zeph
