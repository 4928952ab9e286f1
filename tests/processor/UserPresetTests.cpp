// User preset files under Documents/Ostrel/Presets/Quillane. The test process runs with HOME
// pointed at a temporary folder (tests/support/).
#include "processor/ProcessorTestSupport.h"

#include "processor/UserPresets.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;
using ambient::findUserPresets;
using ambient::getUserPresetFolder;

namespace
{
struct UserPresetFiles : ::testing::Test
{
    // Aborts unless HOME lies inside the temporary folder, then wipes the folder two levels above
    // the preset root so each test starts empty.
    void SetUp() override
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        // The test process runs with a scratch HOME in the temporary folder; never the user's own.
        ASSERT_TRUE (home.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)))
            << "refusing to touch " << home.getFullPathName();
        root = getUserPresetFolder();
        // root is Documents/Ostrel/Presets/Quillane, so this deletes Documents/Ostrel and
        // everything below it.
        root.getParentDirectory().getParentDirectory().deleteRecursively();
    }

    // Removes the same folder after each test.
    void TearDown() override { root.getParentDirectory().getParentDirectory().deleteRecursively(); }

    // Writes text to a path under the root, creating its folders first, and returns the file.
    juce::File writeFile (const juce::String& relativePath, const juce::String& text) const
    {
        const auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    // Lists the scan as category/name, in the order findUserPresets returns.
    static juce::StringArray listing()
    {
        juce::StringArray lines;
        for (const auto& preset : findUserPresets())
            lines.add (preset.category + "/" + preset.name);
        return lines;
    }

    /** Every file and folder in the home folder that is neither the preset root, inside it, nor
        one of its parents. */
    juce::StringArray filesOutsideTheRoot() const
    {
        juce::StringArray paths;
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        // The search is recursive and does not follow links, so a link out of home is not walked.
        for (const auto& f : home.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
            if (! (f == root || f.isAChildOf (root) || root.isAChildOf (f)))
                paths.add (f.getFullPathName());
        // Sorted case-sensitively, so two listings compare equal exactly when they hold the same
        // paths.
        paths.sort (false);
        return paths;
    }

    juce::File root;
};

/** Tells whether anyone opened a named pipe for reading while it watched. Opening the writing
    end without blocking succeeds only while a reader holds the pipe open (or waits in open), and
    it releases that reader, which then reads an end of file: code that opens the pipe neither
    hangs the test nor goes unseen. */
class PipeWatch
{
public:
    explicit PipeWatch (const juce::File& pipe) : path (pipe.getFullPathName().toStdString()) {}
    ~PipeWatch()
    {
        // stop is set before join, so the watching loop ends and join returns.
        stop = true;
        watcher.join();
    }

    bool sawAReader() const { return sawReader; }

private:
    const std::string path;
    std::atomic<bool> stop { false }, sawReader { false };
    // Members are built in declaration order, so the thread is declared last and path and the
    // flags exist before it starts.
    std::thread watcher { [this] {
        while (! stop)
        {
            // With O_NONBLOCK, opening the write end of a pipe that has no reader fails, so a
            // valid descriptor means a reader was there.
            if (const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
            {
                sawReader = true;
                ::close (fd);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1)); // how often it looks
        }
    } };
};
} // namespace

TEST_F (UserPresetFiles, TheFolderIsUnderDocumentsOstrel)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    EXPECT_EQ (root, documents.getChildFile ("Ostrel/Presets/Quillane"));
    // A folder that does not exist yet lists no presets.
    EXPECT_TRUE (findUserPresets().empty()) << "a missing folder lists nothing";
}

TEST_F (UserPresetFiles, ASavedPresetLoadsBackTheSound)
{
    quillane::QuillaneProcessor p;
    p.setCurrentProgram (7);
    setPlain (p, "decay", 17.0f);
    setVaryRange (p, "air", 0.35f);
    p.getVary().rateIndex = 9;
    p.getSourcePicker().setInternal ("builtin:4");
    const auto sound = normalisedValues (p);
    const auto ranges = varyRanges (p);

    // The name is trimmed both for the file and for the current preset name.
    ASSERT_TRUE (p.saveUserPreset ("  Dusk Pad  ", "Pads"));
    EXPECT_EQ (p.getCurrentPresetName(), "Dusk Pad");

    const auto presets = findUserPresets();
    ASSERT_EQ (presets.size(), 1u);
    EXPECT_EQ (presets[0].name, "Dusk Pad");
    EXPECT_EQ (presets[0].category, "Pads");
    // The file is saved as the category folder, then the name plus .qmpreset.
    EXPECT_EQ (presets[0].file, root.getChildFile ("Pads/Dusk Pad.qmpreset"));

    const auto text = presets[0].file.loadFileAsString();
    // The file holds the XML header, a CRLF and a blank line, then the PARAMS element.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS"));
    EXPECT_FALSE (text.contains ("randomAmount"));
    EXPECT_FALSE (text.contains ("presetName"));

    quillane::QuillaneProcessor other;
    // The amount is set before loading, to show that a load leaves the random amount alone.
    other.setRandomAmount (0.9f);
    ASSERT_TRUE (other.loadUserPreset (presets[0].file));
    EXPECT_EQ (normalisedValues (other), sound);
    EXPECT_EQ (varyRanges (other), ranges);
    EXPECT_EQ (other.getVary().rateIndex.load(), 9);
    EXPECT_EQ (other.getSourcePicker().getCurrentId(), "builtin:4");
    EXPECT_EQ (other.getCurrentPresetName(), "Dusk Pad");
    EXPECT_FLOAT_EQ (other.getRandomAmount(), 0.9f);

    other.undo();
    EXPECT_EQ (other.getCurrentPresetName(), "Dusk Pad") << "undo walks the sound, not the name";
    // The load is a step: undo returns to builtin:2, this instance's starting source, while the
    // name stays.
    EXPECT_EQ (other.getSourcePicker().getCurrentId(), "builtin:2");
}

TEST_F (UserPresetFiles, SavingListsTheFileUnderItsCategory)
{
    quillane::QuillaneProcessor p;
    ChangeCounter changes (p);

    // An empty category lists as User, beside the one typed as User. "user" in lower case is kept
    // as a category of its own.
    ASSERT_TRUE (p.saveUserPreset ("Root One", ""));
    ASSERT_TRUE (p.saveUserPreset ("Root Two", "User"));
    ASSERT_TRUE (p.saveUserPreset ("Lower", "user"));
    ASSERT_TRUE (p.saveUserPreset ("Soft 10", "Pads"));
    ASSERT_TRUE (p.saveUserPreset ("soft 2", "Pads"));
    ASSERT_TRUE (p.saveUserPreset ("b", "Keys"));
    ASSERT_TRUE (p.saveUserPreset ("A", "Keys"));
    // A file in a nested folder lists under its own folder, Soft. The extension matches in any
    // case, and a .txt file is not listed.
    writeFile ("Pads/Soft/Deep.qmpreset", "<PARAMS/>");
    writeFile ("Pads/Loud.QMPRESET", "<PARAMS/>");
    writeFile ("Pads/notes.txt", "not a preset");

    // Within a category, names sort ignoring case, with numbers compared by value: soft 2 comes
    // before Soft 10.
    EXPECT_EQ (listing(), juce::StringArray ({ "Keys/A", "Keys/b", "Pads/Loud", "Pads/soft 2", "Pads/Soft 10", "Soft/Deep", "User/Root One", "User/Root Two", "user/Lower" }));
    letMessagesArrive();
    // At least one change message arrives, however the messages from the saves coalesce.
    EXPECT_GE (changes.count, 1);
}

TEST_F (UserPresetFiles, SavingTheSameNameAgainReplacesTheFile)
{
    quillane::QuillaneProcessor p;
    ASSERT_TRUE (p.saveUserPreset ("Same", "Keys"));
    setPlain (p, "decay", 2.0f);
    // The second save overwrites the first, leaving one file with decay 2.
    ASSERT_TRUE (p.saveUserPreset ("Same", "Keys"));

    ASSERT_EQ (findUserPresets().size(), 1u);
    quillane::QuillaneProcessor other;
    ASSERT_TRUE (other.loadUserPreset (findUserPresets()[0].file));
    EXPECT_FLOAT_EQ (plainValue (other, "decay"), 2.0f);
}

TEST_F (UserPresetFiles, NamesAndCategoriesNeverLeaveThePresetFolder)
{
    const struct
    {
        const char* name;
        const char* category;
        const char* listedAs; // nullptr: nothing may be written
    } cases[] = {
        { "../../../escaped", "", "User/escaped" },
        { "..", "", nullptr },
        { " . ", "", nullptr },
        { "~", "", nullptr },
        { "~root", "", "User/root" },
        { "a/b\\c:d", "", "User/abcd" },
        { "fine", "..", "User/fine" },
        { "deep", "../../Elsewhere", "Elsewhere/deep" },
        { "home", "~", "User/home" },
        { "tab\tname", "new\nline", "newline/tabname" },
        { ".hidden", "", "User/hidden" },
        { "   ", "Pads", nullptr },
        { "", "Pads", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " in " + c.category);
        // Each case starts from an empty folder.
        root.getParentDirectory().getParentDirectory().deleteRecursively();
        const auto before = filesOutsideTheRoot();

        quillane::QuillaneProcessor p;
        const bool saved = p.saveUserPreset (c.name, c.category);

        EXPECT_EQ (saved, c.listedAs != nullptr);
        EXPECT_EQ (listing(), c.listedAs != nullptr ? juce::StringArray (c.listedAs) : juce::StringArray());
        // On success the current name is the typed name trimmed, not the cleaned file name. On
        // failure it stays Init.
        EXPECT_EQ (p.getCurrentPresetName(), c.listedAs != nullptr ? juce::String (c.name).trim() : juce::String ("Init"));
        // Nothing may appear outside the root, however the name was typed.
        EXPECT_EQ (filesOutsideTheRoot(), before);
    }
}

TEST_F (UserPresetFiles, AFailedWriteIsReportedAndChangesNothing)
{
    quillane::QuillaneProcessor p;
    p.setCurrentPresetName ("Before");
    root.getParentDirectory().createDirectory();
    // A plain file at the root's path makes every write fail.
    root.replaceWithText ("a file where the preset folder should be");
    ChangeCounter changes (p);

    EXPECT_FALSE (p.saveUserPreset ("Blocked", ""));
    EXPECT_FALSE (p.saveUserPreset ("Blocked", "Pads"));
    letMessagesArrive();

    EXPECT_EQ (p.getCurrentPresetName(), "Before");
    // A failed save sends no change message.
    EXPECT_EQ (changes.count, 0);
}

TEST_F (UserPresetFiles, FilesThatAreNotPresetsAreNotApplied)
{
    // 50000 copies of this element make a file far larger than a preset.
    const auto bigBody = juce::String::repeatedString ("<PARAM id=\"x\" value=\"1\"/>", 50000);
    const struct
    {
        const char* what;
        juce::String text;
    } cases[] = {
        { "bad XML syntax", "<PARAMS><PARAM id=\"decay\" value=\"2\"></PARAMS>" },
        { "not XML", "decay = 2" },
        { "empty", "" },
        { "another root", "<SOUND><PARAM id=\"decay\" value=\"2\"/></SOUND>" },
        { "larger than any preset", "<PARAMS>" + bigBody + "<PARAM id=\"decay\" value=\"2\"/></PARAMS>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case rewrites the same file.
        const auto file = writeFile ("Broken/file.qmpreset", c.text);
        quillane::QuillaneProcessor p;
        // Program 3 is named Breath Strings. A rejected load must keep that name, the sound and
        // the history.
        p.setCurrentProgram (3);
        const auto before = normalisedValues (p);
        const auto entries = p.getHistory().size();

        EXPECT_FALSE (p.loadUserPreset (file));
        EXPECT_EQ (normalisedValues (p), before);
        EXPECT_EQ (p.getCurrentPresetName(), "Breath Strings");
        EXPECT_EQ (p.getHistory().size(), entries);
    }

    quillane::QuillaneProcessor p;
    // A missing file fails, and so does a folder.
    EXPECT_FALSE (p.loadUserPreset (root.getChildFile ("missing.qmpreset")));
    EXPECT_FALSE (p.loadUserPreset (root));
}

TEST_F (UserPresetFiles, APresetNamingAnExternalDocumentTypeIsReadWithoutOpeningIt)
{
    // The document type points at a file whose entity would set decay; a parser that opened it
    // would apply 29 s.
    writeFile ("Evil/entities.dtd", "<!ENTITY decayValue \"29\">");
    const auto file = writeFile ("Evil/ref.qmpreset",
                                 "<?xml version=\"1.0\"?>\n<!DOCTYPE PARAMS SYSTEM \"entities.dtd\">\n"
                                 "<PARAMS><PARAM id=\"decay\" value=\"&decayValue;\"/><PARAM id=\"air\" value=\"44\"/></PARAMS>");

    quillane::QuillaneProcessor p;
    setPlain (p, "decay", 12.0f);
    ASSERT_TRUE (p.loadUserPreset (file)) << "the preset itself is well-formed and loads";

    // decay must not be 29, the entity's value.
    EXPECT_GT (std::abs (plainValue (p, "decay") - 29.0f), 0.1f);
    EXPECT_FLOAT_EQ (plainValue (p, "air"), 44.0f) << "the file's own values apply";
    // The name comes from the file name.
    EXPECT_EQ (p.getCurrentPresetName(), "ref");
}

TEST_F (UserPresetFiles, ValuesThatAreNotFiniteCountAsAbsent)
{
    const auto file = writeFile ("Odd/nan.qmpreset",
                                 "<PARAMS><PARAM id=\"decay\" value=\"nan\"/><PARAM id=\"bright\" value=\"inf\"/>"
                                 "<PARAM id=\"air\" value=\"44\"/><VARY air=\"nan\" size=\"0.2\"/></PARAMS>");
    quillane::QuillaneProcessor p;
    setPlain (p, "decay", 3.0f);
    setPlain (p, "bright", 3.0f);

    ASSERT_TRUE (p.loadUserPreset (file));
    // Non-finite values count as absent, so decay and bright take 8 and 60, the values the load
    // gives absent ids, rather than staying at 3.
    EXPECT_FLOAT_EQ (plainValue (p, "decay"), 8.0f);
    EXPECT_FLOAT_EQ (plainValue (p, "bright"), 60.0f);
    EXPECT_FLOAT_EQ (plainValue (p, "air"), 44.0f);
    // The vary range given as nan becomes 0, and the one given as 0.2 applies.
    EXPECT_EQ (varyRanges (p)["air"], 0.0f);
    EXPECT_FLOAT_EQ (varyRanges (p)["size"], 0.2f);
    EXPECT_EQ (p.getCurrentPresetName(), "nan");
}

TEST_F (UserPresetFiles, ANamedPipeIsNeitherListedNorOpened)
{
    // A pipe named like a preset would block whoever opens it until something writes to it: the
    // menu, and with it the host's message thread, would hang for good.
    const auto good = writeFile ("Pads/Good.qmpreset", "<PARAMS><PARAM id=\"decay\" value=\"5\"/></PARAMS>");
    const auto pipe = root.getChildFile ("Pads/x.qmpreset");
    const auto link = root.getChildFile ("link.qmpreset");
    // mkfifo makes a named pipe open to its owner only, and a symlink to it is made next.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (::symlink (pipe.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    // The watch starts before any code under test can open the pipe.
    PipeWatch watch (pipe);

    // Neither the pipe nor the link to it is listed.
    EXPECT_EQ (listing(), juce::StringArray ("Pads/Good")) << "the scan lists regular files only";

    quillane::QuillaneProcessor p;
    p.setCurrentPresetName ("Before");
    setPlain (p, "decay", 12.0f);
    const auto before = normalisedValues (p);

    // Loading either one fails without blocking and leaves sound and name alone.
    EXPECT_FALSE (p.loadUserPreset (pipe));
    EXPECT_FALSE (p.loadUserPreset (link));
    EXPECT_EQ (normalisedValues (p), before);
    EXPECT_EQ (p.getCurrentPresetName(), "Before");

    EXPECT_TRUE (p.loadUserPreset (good)) << "a real preset beside the pipe";
    EXPECT_FLOAT_EQ (plainValue (p, "decay"), 5.0f);
    // Checked last, after every call that might have opened the pipe.
    EXPECT_FALSE (watch.sawAReader()) << "the pipe was opened";
}

TEST (UserPresetNames, CleanedFileNames)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Plain", "Plain" },
        { "  Spaced  ", "Spaced" },
        { "a/b", "ab" },
        { "..", "" },
        { "...x..", "x" },
        { "~user", "user" },
        { "Q?*:<>|\"", "Q" },
        { "\x01", "" },
        { "Fine.v2", "Fine.v2" },
    };
    // Trims spaces and drops separators, reserved characters, control bytes, leading and trailing
    // dots and a leading tilde. Dots inside a name stay, so Fine.v2 is kept as it is.
    for (const auto& [typed, clean] : cases)
        EXPECT_EQ (ambient::presetFileNameFor (typed), clean) << typed;
}
