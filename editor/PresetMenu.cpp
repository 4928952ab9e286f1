/*
 * Builds the preset bar's single sequence, factory programs first and then user preset files,
 * steps through it, and turns it into a popup menu. In that menu each entry's id is its position
 * plus one. A result can only be decoded against the same entries vector the menu was built from,
 * since an id is nothing but a position in it.
 */
#include "editor/PresetMenu.h"

#include "processor/BaseProcessor.h"

#include <map>

namespace ambient
{
std::vector<PresetEntry> collectPresets (BaseProcessor& processor)
{
    std::vector<PresetEntry> entries;

    for (int i = 0; i < processor.getNumPrograms(); ++i)
        entries.push_back ({ processor.getProgramName (i), i, {} });

    for (const auto& preset : findUserPresets())
        entries.push_back ({ preset.name, -1, preset.file });

    return entries;
}

int steppedPosition (const std::vector<PresetEntry>& entries, const juce::String& currentName, int delta)
{
    const int n = static_cast<int> (entries.size());
    if (n == 0)
        return -1;

    // An unmatched name leaves current at 0, so the step counts from the first entry.
    int current = 0;
    for (int i = 0; i < n; ++i)
    {
        if (entries[static_cast<size_t> (i)].name == currentName)
        {
            current = i;
            break;
        }
    }

    // In C++ the inner % keeps the sign of its left side: with n 5, current 0 and delta -1 it
    // gives -1, and adding n and taking % again gives 4, the last entry.
    return ((current + delta) % n + n) % n;
}

juce::PopupMenu buildPresetMenu (const std::vector<PresetEntry>& entries, const std::vector<UserPreset>& scan, const juce::String& currentName)
{
    juce::PopupMenu factory;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].index >= 0)
            factory.addItem (static_cast<int> (i) + 1, entries[i].name, true, entries[i].name == currentName);

    // juce::String's operator< compares code points, which orders UTF-8 text byte by byte.
    std::map<juce::String, juce::PopupMenu> categories;
    for (const auto& preset : scan)
    {
        // A scanned preset gets an item only where an entry holds its file, so its id is that
        // entry's position; a scanned file without an entry shows nowhere.
        for (size_t i = 0; i < entries.size(); ++i)
        {
            // juce::File equality follows the platform's case rule: on Linux "Pad" and "pad"
            // are two presets and each keeps its own entry.
            if (entries[i].index >= 0 || entries[i].file != preset.file)
                continue;

            categories[preset.category].addItem (static_cast<int> (i) + 1, preset.name, true, preset.name == currentName);
        }
    }

    juce::PopupMenu menu;
    menu.addSectionHeader ("Factory");
    menu.addSubMenu ("Factory", factory);

    if (! categories.empty())
    {
        menu.addSectionHeader ("User");
        for (auto& [category, subMenu] : categories)
            menu.addSubMenu (category, subMenu);
    }

    menu.addSeparator();
    menu.addItem (saveAsItemId, "Save as...");
    menu.addItem (openFolderItemId, "Open preset folder");
    return menu;
}

PresetMenuChoice decodePresetMenuResult (int result, int numEntries)
{
    if (result == 0)
        return {};
    if (result == saveAsItemId)
        return { PresetMenuChoice::saveAs, -1 };
    if (result == openFolderItemId)
        return { PresetMenuChoice::openFolder, -1 };
    // Any other id, above the count or below 1, decodes to nothing.
    if (result >= 1 && result <= numEntries)
        return { PresetMenuChoice::load, result - 1 };
    return {};
}
} // namespace ambient
