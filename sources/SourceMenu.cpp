/*
 * Builds the source menu as plain entries and turns them into a juce::PopupMenu. buildSourceMenu
 * lays out a header and a Built-in sub-menu. Next comes either a disabled note that the library is
 * empty or one sub-menu per library category. The fixed actions follow. An entry is ticked when
 * its id matches the current id. Item ids come from sourceMenuIds, so a chosen result maps back to
 * a built-in index or to an index into the library's file list.
 */
#include "sources/SourceMenu.h"

#include "sources/BuiltinSources.h"
#include "sources/SourceIds.h"

#include <map>

namespace ambient
{
namespace
{
// These helpers fill the aggregate in member order: kind, id, text, enabled, ticked, children.
SourceMenuEntry item (int id, juce::String text, bool enabled, bool ticked)
{
    return { SourceMenuEntry::Kind::item, id, std::move (text), enabled, ticked, {} };
}

SourceMenuEntry subMenu (juce::String text, std::vector<SourceMenuEntry> children)
{
    return { SourceMenuEntry::Kind::subMenu, 0, std::move (text), true, false, std::move (children) };
}
} // namespace

std::vector<SourceMenuEntry> buildSourceMenu (const LibraryFolder& library, const juce::String& currentId)
{
    std::vector<SourceMenuEntry> menu;
    menu.push_back ({ SourceMenuEntry::Kind::header, 0, "Source", true, false, {} });

    std::vector<SourceMenuEntry> builtins;
    for (int i = 0; i < numBuiltinSources; ++i)
    {
        const auto& info = builtinSourceInfo (i);
        // The id is firstBuiltin + i, so built-in 0 is 1 and built-in 7 is 8. The label shows the
        // category in parentheses after the name.
        builtins.push_back (item (sourceMenuIds::firstBuiltin + i, juce::String (info.name) + "  (" + info.category + ")", true, currentId == makeBuiltinId (i)));
    }
    menu.push_back (subMenu ("Built-in", std::move (builtins)));

    if (library.files.empty())
    {
        menu.push_back (item (sourceMenuIds::libraryEmpty, juce::String ("Library empty: add files to Documents/Ostrel/Library/") + "Quillane", false, false));
    }
    else
    {
        // std::map orders the categories by plain code points, upper case before lower case.
        std::map<juce::String, std::vector<SourceMenuEntry>> categories;
        for (size_t j = 0; j < library.files.size(); ++j)
        {
            const auto& file = library.files[j];
            // The id holds j, the index in library.files, not the item's place inside its
            // category. A result therefore indexes that same list of files.
            categories[library.categoryOf (file)].push_back (item (sourceMenuIds::firstLibraryFile + static_cast<int> (j),
                                                                   file.getFileNameWithoutExtension(),
                                                                   true,
                                                                   file.getFullPathName() == currentId));
        }
        // Each category becomes one sub-menu, in the map's order.
        for (auto& [name, items] : categories)
            menu.push_back (subMenu (name, std::move (items)));
    }

    menu.push_back ({ SourceMenuEntry::Kind::separator, 0, {}, true, false, {} });
    menu.push_back (item (sourceMenuIds::loadFile, "Load file...", true, false));
    // "Empty" is disabled when the current source is already none.
    menu.push_back (item (sourceMenuIds::empty, "Empty", ! isNoneId (currentId), false));
    menu.push_back (item (sourceMenuIds::openLibraryFolder, "Open library folder", true, false));
    menu.push_back (item (sourceMenuIds::rescanLibrary, "Rescan library", true, false));
    return menu;
}

juce::PopupMenu toPopupMenu (const std::vector<SourceMenuEntry>& entries)
{
    juce::PopupMenu menu;
    for (const auto& entry : entries)
    {
        switch (entry.kind)
        {
            case SourceMenuEntry::Kind::header:
                menu.addSectionHeader (entry.text);
                break;
            case SourceMenuEntry::Kind::separator:
                menu.addSeparator();
                break;
            case SourceMenuEntry::Kind::subMenu:
                // Sub-menus are converted recursively, and each keeps its enabled flag.
                menu.addSubMenu (entry.text, toPopupMenu (entry.children), entry.enabled);
                break;
            case SourceMenuEntry::Kind::item:
                menu.addItem (entry.id, entry.text, entry.enabled, entry.ticked);
                break;
        }
    }
    return menu;
}
} // namespace ambient
