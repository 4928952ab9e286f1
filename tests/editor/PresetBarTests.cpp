// The preset bar driven as a user drives it: the arrows through factory and user presets (fixture
// files in the scratch HOME), the menu walked and chosen from, the save dialog filled in and
// confirmed or cancelled, the preset folder handed to the system's opener, and the bar going away
// while its menu or dialog is still open.
#include "editor/PresetBar.h"

#include "editor/BarArrangement.h"

#include "EditorTestSupport.h"
#include "ProbeEditor.h"

using namespace editortest;

namespace
{
struct PresetBarFixture : ::testing::Test
{
    void SetUp() override
    {
        // Two user presets, each with its own value of f0 so a load shows in the sound.
        setNormalised (processor, "f0", 0.1f);
        softFile = presets.write (processor, "Soft/Glass.qmpreset");
        setNormalised (processor, "f0", 0.9f);
        rootFile = presets.write (processor, "Bright.qmpreset");
        setNormalised (processor, "f0", 0.5f);
        bar.setSize (300, 22);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        runMessageLoop();
    }

    juce::String shownName() { return bar.getNameButton().getButtonText(); }

    juce::AlertWindow* openSaveDialog()
    {
        bar.getSaveButton().triggerClick();
        runMessageLoop();
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    ScratchPresets presets;
    FixtureProcessor processor { 2 };
    ambient::PresetBar bar { processor };
    juce::File softFile, rootFile;
};
} // namespace

TEST_F (PresetBarFixture, ArrowsStepThroughFactoryThenUserPresetsAndWrap)
{
    EXPECT_EQ (shownName(), "Init");

    juce::StringArray forward;
    for (int i = 0; i < 5; ++i)
    {
        bar.getNextButton().triggerClick();
        runMessageLoop();
        forward.add (shownName() + "=" + juce::String (normalised (processor, "f0"), 1));
    }
    // Categories sort before names: "Soft" before "User".
    EXPECT_EQ (forward.joinIntoString (" "), "Alpha=0.5 Beta=0.5 Glass=0.1 Bright=0.9 Init=0.5");

    bar.getPrevButton().triggerClick();
    runMessageLoop();
    EXPECT_EQ (shownName(), "Bright"); // back from "Init" to the last user preset
    EXPECT_EQ (processor.getCurrentPresetName(), "Bright");
}

TEST_F (PresetBarFixture, APresetFileThatNoLongerParsesIsSkippedWithoutChange)
{
    bar.step (-1);
    runMessageLoop();
    ASSERT_EQ (shownName(), "Bright");

    softFile.replaceWithText ("<PARAMS broken");
    bar.step (-1); // to Glass, which no longer parses
    runMessageLoop();
    EXPECT_EQ (shownName(), "Bright");
    EXPECT_FLOAT_EQ (normalised (processor, "f0"), 0.9f);
}

TEST_F (PresetBarFixture, TheMenuListsTheSequenceAndItsResultLoadsSavesOrOpensTheFolder)
{
    std::vector<ambient::PresetEntry> entries;
    const auto menu = bar.createMenu (entries);
    ASSERT_EQ (entries.size(), 5u);

    juce::StringArray top;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        top.add (it.getItem().isSectionHeader ? "[" + it.getItem().text + "]" : it.getItem().text);
    EXPECT_EQ (top.joinIntoString ("|"), "[Factory]|Factory|[User]|Soft|User||Save as...|Open preset folder");

    // Dismissed: nothing.
    bar.onPresetMenuResult (0, entries);
    EXPECT_EQ (shownName(), "Init");

    // The Soft category's item loads the file's sound and shows its name.
    bar.onPresetMenuResult (4, entries);
    runMessageLoop();
    EXPECT_EQ (shownName(), "Glass");
    EXPECT_FLOAT_EQ (normalised (processor, "f0"), 0.1f);

    // A factory item is the program change.
    bar.onPresetMenuResult (3, entries);
    runMessageLoop();
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_EQ (shownName(), "Beta");

    // "Open preset folder" makes the folder first.
    presets.root.deleteRecursively();
    juce::File revealed;
    bar.revealFolder = [&] (const juce::File& folder) { revealed = folder; };
    bar.onPresetMenuResult (ambient::openFolderItemId, entries);
    EXPECT_TRUE (presets.root.isDirectory());
    EXPECT_EQ (revealed, presets.root);

    // "Save as..." opens the dialog.
    bar.onPresetMenuResult (ambient::saveAsItemId, entries);
    runMessageLoop();
    EXPECT_NE (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()), nullptr);
}

namespace
{
/** A Documents folder whose name a shell would read as commands (set through the user-dirs file
    in the scratch HOME, which is where JUCE looks it up), and a stand-in for the system's opener
    first on PATH that records its arguments. Both are taken away again afterwards. */
struct OddDocumentsAndRecordingOpener
{
    OddDocumentsAndRecordingOpener()
    {
        if (! home.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)))
            throw std::runtime_error ("refusing to touch " + home.getFullPathName().toStdString());

        documents = home.getChildFile ("Docs it's \"odd\" $(cd;touch injected); echo");
        documents.createDirectory();
        userDirs.getParentDirectory().createDirectory();
        userDirs.replaceWithText ("XDG_DOCUMENTS_DIR=\"" + documents.getFullPathName() + "\"\n", false, false, "\n");

        // Written to a side file and moved, so a reader never sees half a record. Plain line feeds:
        // a carriage return after "#!/bin/sh" would name an interpreter that does not exist.
        bin.createDirectory();
        const auto opener = bin.getChildFile ("xdg-open");
        opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$HOME/opener.tmp\" && mv \"$HOME/opener.tmp\" \"$HOME/opener.log\"\n", false, false, "\n");
        opener.setExecutePermission (true);

        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        ::setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~OddDocumentsAndRecordingOpener()
    {
        ::setenv ("PATH", oldPath.toRawUTF8(), 1);
        userDirs.deleteFile();
        documents.deleteRecursively();
        bin.deleteRecursively();
        log.deleteFile();
        injected.deleteFile();
    }

    /** The opener's record: its argument count, then each argument; empty if it never ran. */
    juce::StringArray waitForRecord() const
    {
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (! log.existsAsFile() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (5);
        juce::StringArray lines;
        log.readLines (lines);
        lines.removeEmptyStrings (false);
        return lines;
    }

    const juce::File home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const juce::File userDirs = home.getChildFile (".config/user-dirs.dirs");
    const juce::File bin = home.getChildFile ("opener-bin");
    const juce::File log = home.getChildFile ("opener.log");
    const juce::File injected = home.getChildFile ("injected");
    juce::File documents;
    juce::String oldPath;
};
} // namespace

TEST (PresetBarFolder, OpenPresetFolderGivesTheOpenerThePathAsOneArgumentThatNoShellReads)
{
    OddDocumentsAndRecordingOpener system;
    FixtureProcessor processor { 1 };
    ambient::PresetBar bar { processor };
    const auto folder = ambient::getUserPresetFolder();
    ASSERT_TRUE (folder.isAChildOf (system.documents)) << folder.getFullPathName();

    std::vector<ambient::PresetEntry> entries;
    bar.createMenu (entries);
    bar.onPresetMenuResult (ambient::openFolderItemId, entries); // the item as the menu reports it

    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (system.waitForRecord().joinIntoString ("|"), "1|" + folder.getFullPathName());
    EXPECT_FALSE (system.injected.exists()) << "the folder's name ran as a command";
}

TEST_F (PresetBarFixture, TheSaveDialogWritesTheFileAndShowsTheName)
{
    auto* dialog = openSaveDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save preset");
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "Init");
    EXPECT_EQ (dialog->getTextEditorContents ("category"), "User");

    dialog->getTextEditor ("name")->setText ("  Night Air  ");
    dialog->getTextEditor ("category")->setText ("Pads");
    dialog->exitModalState (1);
    runMessageLoop();

    EXPECT_TRUE (presets.root.getChildFile ("Pads/Night Air.qmpreset").existsAsFile());
    EXPECT_EQ (shownName(), "Night Air");
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (PresetBarFixture, CancellingOrAnEmptyNameLeavesEverythingAsItWas)
{
    const auto filesBefore = ambient::findUserPresets().size();

    for (const auto& [typed, result] : { std::pair<const char*, int> { "Kept out", 0 }, { "   ", 1 } })
    {
        SCOPED_TRACE (typed);
        auto* dialog = openSaveDialog();
        ASSERT_NE (dialog, nullptr);
        dialog->getTextEditor ("name")->setText (typed);
        dialog->exitModalState (result);
        runMessageLoop();

        EXPECT_EQ (ambient::findUserPresets().size(), filesBefore);
        EXPECT_EQ (shownName(), "Init");
    }
}

TEST (PresetBarLifetime, ClosingTheEditorWhileTheDialogIsOpenThenConfirmingIsSafe)
{
    ScratchPresets presets;
    FixtureProcessor processor { 2 };
    auto editor = std::make_unique<ProbeEditor> (processor);
    editor->setSize (800, 500);

    editor->getPresetBar().getSaveButton().triggerClick();
    runMessageLoop();
    juce::Component::SafePointer<juce::AlertWindow> dialog (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()));
    ASSERT_NE (dialog.getComponent(), nullptr);
    dialog->getTextEditor ("name")->setText ("Orphan");

    editor.reset(); // the host closes the editor

    if (dialog != nullptr)
        dialog->exitModalState (1); // confirmed after all
    runMessageLoop();

    EXPECT_EQ (dialog.getComponent(), nullptr); // dismissed and gone
    EXPECT_FALSE (presets.root.getChildFile ("Orphan.qmpreset").exists());
    EXPECT_EQ (processor.getCurrentPresetName(), "Init");
}

TEST (PresetBarLifetime, ClosingTheEditorWhileTheMenuIsOpenIsSafe)
{
    ScratchPresets presets;
    FixtureProcessor processor { 2 };
    auto editor = std::make_unique<ProbeEditor> (processor);
    editor->setSize (800, 500);
    editor->addToDesktop (0);
    editor->setTopLeftPosition (awayFromOtherTests);
    editor->setVisible (true);
    auto& desktop = juce::Desktop::getInstance();
    const int withEditor = desktop.getNumComponents();

    // The menu's window comes up at once (an unfocused test display may take it down again
    // soon after, so it is counted before the message loop runs).
    editor->getPresetBar().showMenu();
    EXPECT_EQ (desktop.getNumComponents(), withEditor + 1);

    editor.reset();
    runMessageLoop (100);
    juce::PopupMenu::dismissAllActiveMenus();
    runMessageLoop (100);
    EXPECT_EQ (desktop.getNumComponents(), withEditor - 1);
    EXPECT_EQ (processor.getCurrentPresetName(), "Init");
}

TEST (PresetBarArrangementInUse, TheCompactNameFollowsItsText)
{
    FixtureProcessor processor { 1 };
    ambient::PresetBar bar { processor };
    bar.setSize (244, 22);
    bar.setLayoutMode();

    const auto widthFor = [&] (const juce::String& name) {
        processor.setCurrentPresetName (name);
        bar.refreshName();
        return bar.getNameButton().getWidth();
    };

    EXPECT_EQ (widthFor ("Init"), ambient::compactNameWidth ("Init", 22));
    EXPECT_EQ (widthFor ("A much longer preset name"), ambient::compactNameWidth ("A much longer preset name", 22));
    EXPECT_EQ (bar.getPrevButton().getRight(), bar.getNameButton().getX());
    EXPECT_EQ (bar.getNameButton().getRight(), bar.getNextButton().getX());
}

TEST (PresetBarHelp, EveryChildCarriesItsHelp)
{
    FixtureProcessor processor { 1 };
    ambient::PresetBar bar { processor };

    const auto help = [] (juce::Component& c) { return c.getProperties()["qmHelpName"].toString() + "|" + c.getProperties()["qmHelpText"].toString(); };
    EXPECT_EQ (help (bar.getNameButton()), "Preset|Click to browse factory and user presets");
    EXPECT_EQ (help (bar.getPrevButton()), "Previous preset|");
    EXPECT_EQ (help (bar.getNextButton()), "Next preset|");
    EXPECT_EQ (help (bar.getSaveButton()), "Save preset|Save the current sound as a user preset");

    juce::StringArray names;
    for (auto* child : bar.getChildren())
        names.add (child->getName());
    EXPECT_EQ (names.joinIntoString (","), "prev,next,save,preset");
}
