#pragma once

#include "sources/LibraryFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ambient
{
/** The source menu as data, so it can be built and checked without a window; `toPopupMenu`
    turns it into the menu the source bar shows. Message thread. */
struct SourceMenuEntry
{
    enum class Kind
    {
        header,
        subMenu,
        item,
        separator
    };

    Kind kind = Kind::item;
    int id = 0;
    juce::String text;
    bool enabled = true;
    bool ticked = false;
    std::vector<SourceMenuEntry> children; // of a sub-menu
};

namespace sourceMenuIds
{
inline constexpr int firstBuiltin = 1; // built-in i is firstBuiltin + i
inline constexpr int libraryEmpty = -1;
inline constexpr int firstLibraryFile = 1000; // library file j is firstLibraryFile + j
inline constexpr int loadFile = 5001;
inline constexpr int openLibraryFolder = 5002;
inline constexpr int rescanLibrary = 5003;
inline constexpr int empty = 5004;
} // namespace sourceMenuIds

std::vector<SourceMenuEntry> buildSourceMenu (const LibraryFolder& library, const juce::String& currentId);
juce::PopupMenu toPopupMenu (const std::vector<SourceMenuEntry>& entries);
} // namespace ambient
