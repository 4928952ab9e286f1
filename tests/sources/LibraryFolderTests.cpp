/*
 * Tests the audio library scan and the source menu built from it, on a scratch folder. The fixture
 * wipes and recreates the library folder before each test and deletes it afterwards, and add
 * writes a placeholder file at a relative path, creating its folders. After rescan, library.files
 * holds the files found, and relativeNames turns them into paths relative to the folder so orders
 * can be compared as joined strings. buildSourceMenu turns the library and the current source path
 * into menu entries, which toPopupMenu turns into a JUCE popup.
 */
#include "AudioFixtures.h"

#include "sources/LibraryFolder.h"
#include "sources/Platform.h"
#include "sources/SourceMenu.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace ambient;

struct LibraryFixture : ::testing::Test
{
    // Built at the default folder with an empty file list; the constructor body then clears
    // whatever an earlier run left there.
    LibraryFolder library { LibraryFolder::defaultFolder(), {} };

    LibraryFixture()
    {
        library.folder.deleteRecursively();
        library.folder.createDirectory();
    }
    ~LibraryFixture() override { library.folder.deleteRecursively(); }

    juce::File add (const juce::String& relative)
    {
        auto file = library.folder.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        // The body does not matter for listing, since text files named .wav are listed, so one
        // character is enough.
        file.replaceWithText ("x");
        return file;
    }

    juce::StringArray relativeNames() const
    {
        juce::StringArray names;
        for (const auto& f : library.files)
            names.add (f.getRelativePathFrom (library.folder));
        return names;
    }
};

TEST_F (LibraryFixture, LivesUnderTheScratchDocumentsFolder)
{
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    // Checked because the fixture deletes this folder recursively: it must sit under the test's
    // HOME, not a user's real documents.
    EXPECT_TRUE (library.folder.isAChildOf (home)) << "tests must never scan the real Documents folder";
    EXPECT_EQ (library.folder, getDocumentsFolder().getChildFile ("Ostrel/Library/Quillane"));
    EXPECT_EQ (getMakerFolder(), getDocumentsFolder().getChildFile ("Ostrel"));
}

TEST_F (LibraryFixture, FindsAudioFilesInAnyCaseRecursivelyInNaturalOrder)
{
    // Mixed-case extensions and nested folders are listed, and so is a hidden .ogg; notes.txt, the
    // extensionless readme and b.wav.bak are not, since only the final extension counts.
    for (const auto* name : { "10 Gust.wav", "2 Breeze.WAV", "a.Flac", "Drums/kick.aif", "Drums/Kicks/deep.AIFF", "Pads/.hidden.ogg", "Pads/warm.mp3", "notes.txt", "Pads/readme", "b.wav.bak" })
        add (name);

    library.rescan();

    // Sorted by full path, digit runs by value, ignoring case: "2 Breeze" before "10 Gust".
    const juce::StringArray expected { "2 Breeze.WAV", "10 Gust.wav", "a.Flac", "Drums/kick.aif", "Drums/Kicks/deep.AIFF", "Pads/.hidden.ogg", "Pads/warm.mp3" };
    EXPECT_EQ (relativeNames().joinIntoString ("|"), expected.joinIntoString ("|"));
}

TEST_F (LibraryFixture, OnlyRegularFilesAreListedAndNamesDifferingInCaseKeepOneOrder)
{
    add ("Wind/gust.wav");
    add ("Wind/Gust.wav");
    add ("Wind/GUST.wav");
    add ("Wind/b.wav");
    // A FIFO, a symlink to a device and a symlink to a regular file, all named .wav: only the link
    // to b.wav leads to a regular file and is listed.
    ASSERT_EQ (::mkfifo (library.folder.getChildFile ("Wind/pipe.wav").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (::symlink ("/dev/zero", library.folder.getChildFile ("Wind/device.wav").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("b.wav", library.folder.getChildFile ("Wind/link.wav").getFullPathName().toRawUTF8()), 0);

    library.rescan();
    // Equal ignoring case: upper case first, whatever order the directory lists them in.
    EXPECT_EQ (relativeNames().joinIntoString ("|"), "Wind/b.wav|Wind/GUST.wav|Wind/Gust.wav|Wind/gust.wav|Wind/link.wav");
}

TEST_F (LibraryFixture, ASymbolicLinkCycleEndsTheWalk)
{
    add ("Loops/gust.wav");
    // Two cycles: back points to the parent and root to the library folder by absolute path; the
    // walk must end and list gust.wav only once.
    ASSERT_EQ (::symlink ("..", library.folder.getChildFile ("Loops/back").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (library.folder.getFullPathName().toRawUTF8(), library.folder.getChildFile ("Loops/root").getFullPathName().toRawUTF8()), 0);

    library.rescan();
    EXPECT_EQ (relativeNames().joinIntoString ("|"), "Loops/gust.wav");
}

TEST_F (LibraryFixture, AMissingFolderGivesAnEmptyListAndTheEmptyLine)
{
    library.folder.deleteRecursively();
    library.rescan();
    EXPECT_TRUE (library.files.empty());

    // Eight entries: header, built-in submenu, the disabled empty line, separator, then the four
    // commands, which puts Empty at index 5.
    const auto menu = buildSourceMenu (library, "none");
    ASSERT_EQ (menu.size(), 8u);
    EXPECT_EQ (menu[2].id, -1);
    EXPECT_EQ (menu[2].text, "Library empty: add files to Documents/Ostrel/Library/Quillane");
    EXPECT_FALSE (menu[2].enabled);
    EXPECT_FALSE (menu[5].enabled) << "\"Empty\" is disabled while the source is none";
}

TEST_F (LibraryFixture, MenuGroupsFilesByFolderAndNumbersThemInLibraryOrder)
{
    const auto kick = add ("Drums/kick.wav");
    add ("loose.wav");
    add ("Pads/warm.wav");
    add ("ambient/low.wav");
    library.rescan();

    // Passing kick's full path as the current source is what marks its entry ticked.
    const auto menu = buildSourceMenu (library, kick.getFullPathName());

    using Kind = SourceMenuEntry::Kind;
    ASSERT_EQ (menu[0].kind, Kind::header);
    EXPECT_EQ (menu[0].text, "Source");
    ASSERT_EQ (menu[1].kind, Kind::subMenu);
    EXPECT_EQ (menu[1].text, "Built-in");
    ASSERT_EQ (menu[1].children.size(), 8u);
    EXPECT_EQ (menu[1].children[0].text, "Felt Piano  (Keys)");
    EXPECT_EQ (menu[1].children[2].id, 3);
    EXPECT_FALSE (menu[1].children[2].ticked);

    // Categories by code point: upper case first, "Uncategorised" among them.
    juce::StringArray categories;
    // Category submenus run from index 2 up to the first entry that is not a submenu.
    for (size_t i = 2; i < menu.size() && menu[i].kind == Kind::subMenu; ++i)
        categories.add (menu[i].text);
    EXPECT_EQ (categories.joinIntoString ("|"), "Drums|Pads|Uncategorised|ambient");

    // Library order (natural, ignoring case): ambient/low, Drums/kick, loose, Pads/warm.
    EXPECT_EQ (menu[2].children[0].id, 1001);
    EXPECT_EQ (menu[2].children[0].text, "kick");
    EXPECT_TRUE (menu[2].children[0].ticked);
    // Ids are 1000 plus the file's index in library order: ambient/low 0, Drums/kick 1, loose 2,
    // Pads/warm 3; so Pads (menu[3]) holds 1003, Uncategorised (menu[4]) 1002 and ambient
    // (menu[5]) 1000.
    EXPECT_EQ (menu[3].children[0].id, 1003);
    EXPECT_EQ (menu[4].children[0].id, 1002);
    EXPECT_EQ (menu[5].children[0].id, 1000);

    // The last five entries: a separator, then the four commands, whose ids do not follow display
    // order since 5004 comes second.
    const auto& tail = std::vector<SourceMenuEntry> (menu.end() - 5, menu.end());
    EXPECT_EQ (tail[0].kind, Kind::separator);
    const std::pair<int, const char*> commands[] = { { 5001, "Load file..." }, { 5004, "Empty" }, { 5002, "Open library folder" }, { 5003, "Rescan library" } };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (tail[i + 1].id, commands[i].first);
        EXPECT_EQ (tail[i + 1].text, commands[i].second);
        EXPECT_TRUE (tail[i + 1].enabled);
    }

    const auto popup = toPopupMenu (menu);
    // Each submenu counts as one item in the popup, so the count is the top-level entries less the
    // separator.
    EXPECT_EQ (popup.getNumItems(), static_cast<int> (menu.size()) - 1) << "all but the separator";
}
} // namespace
