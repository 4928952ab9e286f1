#pragma once

#include "processor/UserPresets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ambient
{
class BaseProcessor;

/** One entry of the preset bar's sequence: a factory program (index >= 0, no file) or a user
    preset file (index -1). */
struct PresetEntry
{
    juce::String name;
    int index = -1;
    juce::File file;
};

/** The factory programs in program order, then the user presets as the folder scan sorts them.
    Gathered anew on every call, so files added on disk show at once. Message thread. */
std::vector<PresetEntry> collectPresets (BaseProcessor& processor);

/** The position `delta` steps from the first entry named exactly `currentName` (from entry 0
    when none is), wrapping at both ends; -1 for an empty sequence. */
int steppedPosition (const std::vector<PresetEntry>& entries, const juce::String& currentName, int delta);

/** Menu item ids besides the entries, whose ids are their positions + 1. */
inline constexpr int saveAsItemId = 10000;
inline constexpr int openFolderItemId = 10001;

/** The preset menu: a "Factory" sub-menu of the factory entries, a sub-menu per user category
    (ordered by byte-wise comparison of the names) holding the entries whose file is the scanned
    preset's file, then "Save as..." and "Open preset folder". Entries named `currentName` are
    ticked. */
juce::PopupMenu buildPresetMenu (const std::vector<PresetEntry>& entries, const std::vector<UserPreset>& scan, const juce::String& currentName);

/** What a menu result asks for. */
struct PresetMenuChoice
{
    enum Kind
    {
        nothing,
        saveAs,
        openFolder,
        load
    };

    Kind kind = nothing;
    int position = -1; // the entry to load
};

/** Decodes a menu result: 0 (dismissed) first, then the two fixed items, then entry ids. */
PresetMenuChoice decodePresetMenuResult (int result, int numEntries);
} // namespace ambient
