#pragma once

#include <juce_core/juce_core.h>

namespace ambient
{
/** The desktop services the sources need, one place per platform. Message thread, except the two
    folder look-ups, which any thread may call. */

/** The user's Documents folder; an empty File when the system gives none. */
juce::File getDocumentsFolder();
/** The user's Music folder; an empty File when the system gives none. */
juce::File getMusicFolder();
/** Documents / "Ostrel": the root of the sample library and the user presets. Computed on every
    call, so it follows the system setting. */
juce::File getMakerFolder();

/** Shows a folder in the system's file manager. The path is handed to the launcher as one
    argument, never through a shell, so no character in it can be read as a command. */
bool openFolderInFileManager (const juce::File& folder);
} // namespace ambient
