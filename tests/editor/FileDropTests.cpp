// Audio files dragged onto the editor base: which paths qualify, which one is passed on, the
// highlight while dragging, and a drop arriving through the window as a native one does.
#include "editor/EditorBase.h"

#include "EditorTestSupport.h"
#include "ProbeEditor.h"

using namespace editortest;
using R = juce::Rectangle<int>;

namespace
{
// Each test gets a fresh folder of candidate drops and an 800 x 500 editor. Its drop callback
// records the name and point of every file passed on. The processor is declared before the editor,
// so it is built first and destroyed last.
struct FileDrops : ::testing::Test
{
    void SetUp() override
    {
        // getNonexistentChildFile picks an unused name under the temporary directory, so TearDown
        // can delete the whole folder without touching anything already there.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("drops", "");
        folder.createDirectory();
        // Only the extension (here in upper case), existence and file-versus-directory vary
        // between the candidates; their contents are placeholder text.
        upperWav = make ("Take.WAV");
        flac = make ("gust.flac");
        text = make ("notes.txt");
        // A directory with an audio extension, and a path that is never created, both have names
        // that alone would pass.
        audioNamedFolder = folder.getChildFile ("Folder.wav");
        audioNamedFolder.createDirectory();
        missing = folder.getChildFile ("missing.aiff");

        editor.setSize (800, 500);
        editor.onFileDropped = [this] (const juce::File& file, juce::Point<int> at) {
            dropped.add (file.getFileName());
            droppedAt = at;
        };
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File make (const juce::String& name) const
    {
        const auto f = folder.getChildFile (name);
        f.replaceWithText ("not really audio; only the name and kind are looked at");
        return f;
    }

    static juce::StringArray paths (std::initializer_list<juce::File> files)
    {
        juce::StringArray list;
        for (const auto& f : files)
            list.add (f.getFullPathName());
        return list;
    }

    FixtureProcessor processor { 2 };
    ProbeEditor editor { processor };
    juce::File folder, upperWav, flac, text, audioNamedFolder, missing;
    juce::StringArray dropped;
    juce::Point<int> droppedAt;
};
} // namespace

TEST_F (FileDrops, OnlyExistingAudioFilesQualifyAndOnlyTheFirstIsPassedOn)
{
    struct Case
    {
        juce::StringArray list;
        bool interested;
        const char* passed;
    };

    // Each row gives the list, whether the drag should be accepted, and the names expected at the
    // callback. At most one name arrives: the first existing audio file in list order. So
    // "notes.txt" before "Take.WAV" is skipped, and in the mixed list the fourth entry wins. An
    // empty string, a relative path and an empty list are all refused.
    const Case cases[] {
        { paths ({ upperWav }), true, "Take.WAV" },
        { paths ({ text, upperWav }), true, "Take.WAV" },
        { paths ({ flac, upperWav }), true, "gust.flac" },
        { paths ({ audioNamedFolder }), false, "" },
        { paths ({ missing }), false, "" },
        { paths ({ text }), false, "" },
        { paths ({ missing, audioNamedFolder, text, flac }), true, "gust.flac" },
        { { "" }, false, "" },
        { { "relative/Take.wav" }, false, "" },
        { {}, false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.list.joinIntoString (" | "));
        dropped.clear();
        EXPECT_EQ (editor.isInterestedInFileDrag (c.list), c.interested);
        // filesDropped is called even for refused lists, to check that a declined drop passes
        // nothing on.
        editor.filesDropped (c.list, 120, 240);
        EXPECT_EQ (dropped.joinIntoString (","), c.passed);
        // The point is checked only for accepted drops, because a refused one leaves droppedAt
        // from an earlier case.
        if (c.interested)
        {
            EXPECT_EQ (droppedAt, juce::Point<int> (120, 240));
        }
        EXPECT_TRUE (editor.getDropHighlight().isEmpty());
    }
}

TEST_F (FileDrops, WithoutADropCallbackNothingIsAccepted)
{
    // With the callback cleared, even a valid WAV is refused, and a forced drop reaches nothing.
    editor.onFileDropped = nullptr;
    EXPECT_FALSE (editor.isInterestedInFileDrag (paths ({ upperWav })));
    editor.filesDropped (paths ({ upperWav }), 10, 60);
    EXPECT_TRUE (dropped.isEmpty());
}

TEST_F (FileDrops, TheHighlightFollowsTheDragAndClearsOnExitAndDrop)
{
    const auto list = paths ({ upperWav });
    editor.fileDragMove (list, 400, 200);
    // Without a drop area, the highlight is the whole content area.
    EXPECT_EQ (editor.getDropHighlight(), editor.getContentArea());

    editor.fileDragExit (list);
    EXPECT_TRUE (editor.getDropHighlight().isEmpty());

    // The drop area decides, even for a point outside the rectangle it gives.
    editor.dropArea = [] (juce::Point<int> p) { return p.x < 400 ? R (10, 50, 100, 100) : R (500, 50, 200, 300); };
    editor.fileDragMove (list, 5, 5);
    EXPECT_EQ (editor.getDropHighlight(), R (10, 50, 100, 100));
    editor.fileDragMove (list, 600, 100);
    EXPECT_EQ (editor.getDropHighlight(), R (500, 50, 200, 300));

    // A drop clears the highlight just as an exit does, and still passes the file on.
    editor.filesDropped (list, 600, 100);
    EXPECT_TRUE (editor.getDropHighlight().isEmpty());
    EXPECT_EQ (dropped.joinIntoString (","), "Take.WAV");
}

TEST_F (FileDrops, TheHighlightIsAnAccentOutlineInsetByTheScale)
{
    const auto list = paths ({ upperWav });
    const auto topEdge = [&] {
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        return image.getPixelAt (400, 37); // content area top 36, inset by 1
    };

    // The same pixel is read before and after the drag move, so the blue can only come from the
    // highlight outline.
    const auto without = topEdge();
    editor.fileDragMove (list, 400, 200);
    const auto with = topEdge();

    // The accent 0xff44b2f6: strongly blue.
    EXPECT_GT (with.getBlue(), 180);
    EXPECT_LT (with.getRed(), 130);
    EXPECT_LT (without.getBlue(), 120);
}

TEST_F (FileDrops, ADropThroughTheWindowReachesTheEditor)
{
    // Shown as its own window, the editor gets a peer. The drag then goes through the peer calls a
    // native drop uses, with points in the editor's own coordinates.
    editor.addToDesktop (0);
    editor.setTopLeftPosition (awayFromOtherTests);
    editor.setVisible (true);
    auto* peer = editor.getPeer();
    ASSERT_NE (peer, nullptr);

    const juce::ComponentPeer::DragInfo drag { paths ({ text, upperWav }), {}, { 300, 250 } };
    EXPECT_TRUE (peer->handleDragMove (drag));
    EXPECT_EQ (editor.getDropHighlight(), editor.getContentArea());
    EXPECT_TRUE (peer->handleDragDrop (drag));
    // The message loop runs for its default 30 ms before the results are read.
    runMessageLoop();

    EXPECT_EQ (dropped.joinIntoString (","), "Take.WAV");
    EXPECT_EQ (droppedAt, juce::Point<int> (300, 250));
    EXPECT_TRUE (editor.getDropHighlight().isEmpty());

    // Nothing qualifying: the window refuses the drag.
    dropped.clear();
    const juce::ComponentPeer::DragInfo refused { paths ({ text, audioNamedFolder }), {}, { 300, 250 } };
    // When no entry qualifies, the peer refuses both the move and the drop, and the callback is
    // never reached.
    EXPECT_FALSE (peer->handleDragMove (refused));
    EXPECT_FALSE (peer->handleDragDrop (refused));
    runMessageLoop();
    EXPECT_TRUE (dropped.isEmpty());
    // Removing the editor from the desktop drops its peer before the fixture destroys it.
    editor.removeFromDesktop();
}
