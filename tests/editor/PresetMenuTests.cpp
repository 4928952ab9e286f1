// The preset bar's sequence and menu: factory programs then user preset files (fixtures in the
// scratch HOME), stepping with wrap-around, the menu walked item by item, and its results.
#include "editor/PresetMenu.h"

#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
/** The menu as lines: "[Name]" for a section header, "Name >" followed by its items indented
    for a sub-menu, "---" for a separator, "id Name" for an item with a "*" when it is ticked. */
juce::StringArray describe (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            lines.add (indent + "[" + item.text + "]");
        else if (item.isSeparator)
            lines.add (indent + "---");
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + item.text + " >");
            lines.addArray (describe (*item.subMenu, indent + "  "));
        }
        else
            lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isTicked ? " *" : "") + (item.isEnabled ? "" : " (off)"));
    }
    return lines;
}

struct PresetSequence : ::testing::Test
{
    FixtureProcessor processor { 2 };
    ScratchPresets presets;
};
} // namespace

TEST_F (PresetSequence, FactoryProgramsComeFirstThenUserPresetsInScanOrder)
{
    presets.write (processor, "Soft/Glass.qmpreset");
    presets.write (processor, "Pads/Soft/Deep.qmpreset");
    presets.write (processor, "Bright.qmpreset");

    juce::StringArray seen;
    for (const auto& entry : collectPresets (processor))
        seen.add (entry.name + ":" + juce::String (entry.index) + (entry.file == juce::File() ? "" : ":file"));

    EXPECT_EQ (seen.joinIntoString (" "), "Init:0 Alpha:1 Beta:2 Deep:-1:file Glass:-1:file Bright:-1:file");
}

TEST_F (PresetSequence, SteppingWrapsAndStartsFromTheFirstEntryOfTheCurrentName)
{
    const auto factoryOnly = collectPresets (processor);
    presets.write (processor, "Keys/Alpha.qmpreset");
    presets.write (processor, "Soft/Glass.qmpreset");
    const auto withUser = collectPresets (processor);
    ASSERT_EQ (withUser.size(), 5u);

    struct Case
    {
        const std::vector<ambient::PresetEntry>* entries;
        const char* current;
        int delta, expected;
    };

    const Case cases[] {
        { &withUser, "Init", -1, 4 }, // back from "Init" to the last user preset
        { &factoryOnly, "Init", -1, 2 }, // or to the last factory program
        { &withUser, "Glass", +1, 0 }, // forward from the last entry to the first
        { &withUser, "Alpha", +1, 2 }, // a user preset named like a program: the program is found first
        { &withUser, "Deleted", +1, 1 }, // a name nothing carries counts as entry 0
        { &withUser, "Deleted", -1, 4 },
        { &withUser, "alpha", +1, 1 }, // names match byte for byte
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + " " + juce::String (c.delta));
        EXPECT_EQ (ambient::steppedPosition (*c.entries, c.current, c.delta), c.expected);
    }

    EXPECT_EQ (ambient::steppedPosition ({}, "Init", 1), -1);
}

TEST_F (PresetSequence, MenuListsFactoryAndUserCategoriesThenTheTwoCommands)
{
    presets.write (processor, "Keys/Alpha.qmpreset");
    presets.write (processor, "Soft/Glass.qmpreset");
    presets.write (processor, "Pads/Soft/Deep.qmpreset");
    presets.write (processor, "ambient/Haze.qmpreset");
    presets.write (processor, "Bright.qmpreset");

    const auto entries = collectPresets (processor);
    const auto menu = ambient::buildPresetMenu (entries, ambient::findUserPresets(), "Alpha");

    // Categories in byte order: upper-case letters before lower-case ones.
    const juce::StringArray expected {
        "[Factory]",
        "Factory >",
        "  1 Init",
        "  2 Alpha *",
        "  3 Beta",
        "[User]",
        "Keys >",
        "  5 Alpha *",
        "Soft >",
        "  6 Deep",
        "  7 Glass",
        "User >",
        "  8 Bright",
        "ambient >",
        "  4 Haze",
        "---",
        "10000 Save as...",
        "10001 Open preset folder",
    };
    EXPECT_EQ (describe (menu).joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

TEST_F (PresetSequence, MenuWithoutUserPresetsHasNoUserHeader)
{
    const auto menu = ambient::buildPresetMenu (collectPresets (processor), ambient::findUserPresets(), "Nothing");
    EXPECT_EQ (describe (menu).joinIntoString ("\n"),
               "[Factory]\nFactory >\n  1 Init\n  2 Alpha\n  3 Beta\n---\n10000 Save as...\n10001 Open preset folder");
}

TEST_F (PresetSequence, PresetsWhoseNamesDifferInCaseAreTwoMenuItems)
{
    const auto upper = presets.write (processor, "Pad.qmpreset");
    const auto lower = presets.write (processor, "pad.qmpreset");
    ASSERT_NE (upper, lower);

    const auto entries = collectPresets (processor);
    const auto menu = ambient::buildPresetMenu (entries, ambient::findUserPresets(), "Init");

    std::vector<std::pair<int, juce::String>> userItems;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().subMenu != nullptr && it.getItem().text == "User")
            for (juce::PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                userItems.emplace_back (sub.getItem().itemID, sub.getItem().text);

    // One item per file, each pointing at its own entry.
    ASSERT_EQ (userItems.size(), 2u);
    EXPECT_NE (userItems[0].first, userItems[1].first);
    for (const auto& [id, text] : userItems)
    {
        const auto& entry = entries[static_cast<size_t> (id - 1)];
        EXPECT_EQ (entry.name, text);
        EXPECT_EQ (entry.file.getFileNameWithoutExtension(), text);
    }
}

TEST (PresetMenuResult, DismissalAndTheCommandsComeBeforeEntries)
{
    using Choice = ambient::PresetMenuChoice;

    struct Case
    {
        int result, numEntries;
        Choice::Kind kind;
        int position;
    };

    const Case cases[] {
        { 0, 5, Choice::nothing, -1 },
        { 10000, 5, Choice::saveAs, -1 },
        { 10001, 5, Choice::openFolder, -1 },
        { 1, 5, Choice::load, 0 },
        { 5, 5, Choice::load, 4 },
        { 6, 5, Choice::nothing, -1 },
        { -1, 5, Choice::nothing, -1 },
        { 10000, 20000, Choice::saveAs, -1 },
        { 9999, 20000, Choice::load, 9998 },
        { 10002, 20000, Choice::load, 10001 },
        { 1, 0, Choice::nothing, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.result);
        const auto choice = ambient::decodePresetMenuResult (c.result, c.numEntries);
        EXPECT_EQ (choice.kind, c.kind);
        EXPECT_EQ (choice.position, c.position);
    }
}
