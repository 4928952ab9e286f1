#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace ambient
{
/** The user's sample library: Documents/Ostrel/Library/Quillane and every audio file below it.
    Message thread. */
struct LibraryFolder
{
    juce::File folder;
    std::vector<juce::File> files; // library order: full paths, natural order ignoring case

    /** Rebuilds `files` from the disk: every file below `folder`, hidden ones included, whose
        extension is an audio extension in any letter case. Folders reached again through a
        symbolic link are not entered twice, so a link cycle ends the walk instead of looping. */
    void rescan();

    /** The menu category of a library file: its parent folder relative to the library folder,
        or "Uncategorised" for a file directly inside it. */
    juce::String categoryOf (const juce::File& file) const;

    /** The library folder for the current Documents folder. */
    static juce::File defaultFolder();
};
} // namespace ambient
