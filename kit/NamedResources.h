#pragma once

#include <juce_core/juce_core.h>

/** Embedded data that is looked up by name at run time. Only the backdrop is reachable this way
    ("backdrop_jpg"); typefaces and knob images are referenced directly by their symbols. */
namespace BinaryData
{
/** The bytes and size of the named resource, or null and 0 for any other name (null included).
    The name is matched by its hash alone. */
const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);

/** h = 31 h + b over the name's bytes taken as signed chars, 32-bit wrapping; 0 for null. */
juce::uint32 resourceNameHash (const char* resourceNameUTF8);
} // namespace BinaryData
