#pragma once

#include <juce_core/juce_core.h>

namespace ambient
{
/** The user's folders that the presets and the sample library share. Any thread. */

/** The user's Documents folder; an empty File when the system gives none. */
juce::File getDocumentsFolder();
/** Documents / "Ostrel": the root of the sample library and the user presets. Computed on every
    call, so it follows the system setting. */
juce::File getMakerFolder();
} // namespace ambient
