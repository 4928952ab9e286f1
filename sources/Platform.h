#pragma once

#include "processor/UserFolders.h"

#include <juce_core/juce_core.h>

namespace ambient
{
/** The desktop services the sources need, one place per platform. Message thread, except the
    folder look-ups, which any thread may call. The Documents and maker folders, which the presets
    share, are processor/UserFolders.h's. */

/** The user's Music folder; an empty File when the system gives none. */
juce::File getMusicFolder();

/** Shows a folder in the system's file manager. The path is handed to the launcher as one
    argument, never through a shell, so no character in it can be read as a command. */
bool openFolderInFileManager (const juce::File& folder);
} // namespace ambient
