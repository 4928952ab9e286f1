// The instrument's editor against the real processor: where its controls, source bar and views
// sit at two scales, what the source bar's buttons and file drops do to the source and the undo
// history, the display frames' editor count, and the help bar over a knob.
#include "EditorTestSupport.h"
#include "QuillaneCells.h"
#include "ViewFixtures.h"
#include "kit/ComponentRendering.h"
#include "sources/AudioFixtures.h"
#include "support/MessageLoop.h"

#include "editor/QuillaneEditor.h"
#include "editor/QuillaneLayout.h"
#include "kit/ChoiceButtons.h"
#include "kit/Knob.h"
#include "sources/LibraryFolder.h"
#include "sources/SampleLoader.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using quillane::QuillaneEditor;

/** Runs the message loop for `ms`, then on until what was posted by then has been delivered, and
    what that posted in turn (a click, a drop or a dialog's result, then the change message it
    sends), however slowly a loaded machine gets round to them. */
void runThenDeliverPosted (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    messageloop::deliverPosted();
    messageloop::deliverPosted();
}

juce::Rectangle<int> scaledCell (const qm::layout::LayoutCell& cell, float s)
{
    // Edges rounded, not sizes, so neighbouring cells meet at every scale.
    const int left = juce::roundToInt (cell.x * s), top = juce::roundToInt (cell.y * s);
    return { left, top, juce::roundToInt ((cell.x + cell.w) * s) - left, juce::roundToInt ((cell.y + cell.h) * s) - top };
}

juce::Rectangle<int> boundsInEditor (QuillaneEditor& editor, juce::Component& c)
{
    return editor.getLocalArea (c.getParentComponent(), c.getBounds());
}

/** Every text the source name button shows, one per change message of the processor. Added to
    the processor before the editor, it hears each message after the editor did (JUCE calls
    change listeners from the last added to the first). */
struct NameRecorder : juce::ChangeListener
{
    std::function<juce::String()> read;
    juce::StringArray shown;

    void changeListenerCallback (juce::ChangeBroadcaster*) override { shown.add (read()); }
};

struct InstrumentEditor : ::testing::Test
{
    std::unique_ptr<quillane::QuillaneProcessor> processor = std::make_unique<quillane::QuillaneProcessor>();
    NameRecorder names;
    std::unique_ptr<QuillaneEditor> editor;

    InstrumentEditor()
    {
        processor->addChangeListener (&names);
        editor = std::make_unique<QuillaneEditor> (*processor);
        names.read = [this] { return shownName(); };
        processor->pushUndoState(); // the history's first entry, so each step adds one
        runThenDeliverPosted (20);
        messageloop::deliverPosted(); // no change message of the opening left to be heard later
        names.shown.clear();
    }

    ~InstrumentEditor() override
    {
        editor.reset();
        processor->removeChangeListener (&names);
        processor.reset();
        ambient::waitForSampleLoader (10000);
        runThenDeliverPosted (20);
    }

    ambient::SourcePicker& picker() { return processor->getSourcePicker(); }
    juce::String shownName() { return dynamic_cast<juce::Button*> (editor->getSourceBar().getItemComponent ("src-name"))->getButtonText(); }
    int undoSteps() { return processor->getHistoryIndex(); }

    /** Back to the start source with nothing to redo, as the history's current entry. */
    void restart (const char* id)
    {
        picker().setInternal (id);
        processor->pushUndoState();
        runThenDeliverPosted (20);
        names.shown.clear();
    }
};

//==============================================================================
TEST_F (InstrumentEditor, OpensAtItsDesignSizeWithTheHostResizeLimits)
{
    EXPECT_EQ (editor->getWidth(), 752);
    EXPECT_EQ (editor->getHeight(), 632);
    EXPECT_TRUE (editor->isResizable());

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 451);
    EXPECT_EQ (constrainer->getMinimumHeight(), 379);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1880);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1580);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 752.0 / 632.0);
}

TEST_F (InstrumentEditor, EveryControlSourceBarAndViewSitsOnItsCellTimesTheScale)
{
    const auto& layout = editor->getLayout();

    for (const float s : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (s);
        editor->setSize (juce::roundToInt (752 * s), juce::roundToInt (632 * s));
        EXPECT_EQ (static_cast<int> (editor->getProperties()["qmDarkTop"]), juce::roundToInt (36 * s));

        // Every parameter control, found by the layout cell it is bound to.
        std::map<juce::String, juce::Component*> bound;
        for (auto* child : editor->getChildren())
            if (const auto cell = child->getProperties()["qmLayoutCell"].toString(); cell.isNotEmpty())
                if (child->getProperties().contains ("qmParameterID"))
                    bound[cell] = child;

        for (const auto* id : quillane::parameterIds)
        {
            ASSERT_EQ (bound.count (id), 1u) << id;
            const auto* cell = layout.findCell (id);
            ASSERT_NE (cell, nullptr) << id;
            EXPECT_EQ (bound[id]->getBounds(), scaledCell (*cell, s)) << id;
            EXPECT_TRUE (bound[id]->isVisible()) << id;
        }

        const struct
        {
            juce::Component* component;
            const char* cell;
        } extras[] {
            { &editor->getSourceBar(), "$source" },
            { &editor->getWindView(), "wind-view" },
            { &editor->getStringsView(), "strings-view" },
        };
        for (const auto& e : extras)
        {
            EXPECT_EQ (boundsInEditor (*editor, *e.component), scaledCell (*layout.findCell (e.cell), s)) << e.cell;
            EXPECT_TRUE (e.component->isVisible()) << e.cell;
        }

        EXPECT_FLOAT_EQ (editor->getWindView().scale, s);
        EXPECT_FLOAT_EQ (editor->getStringsView().scale, s);

        // The source bar's buttons follow the bar's cells of the layout too.
        for (const auto& item : quillane::makeSourceItems())
        {
            if (auto* control = editor->getSourceBar().getItemComponent (item.id))
            {
                const auto offset = boundsInEditor (*editor, *control).getPosition() - scaledCell (*layout.findCell (item.id), s).getPosition();
                EXPECT_LE (offset.toFloat().getDistanceFromOrigin(), 1.5f * s) << item.id;
            }
        }
    }
}

TEST_F (InstrumentEditor, AtItsDesignSizeEveryControlIsOfItsKindOnItsOwnCellAndEveryDiceRollsItsSection)
{
    using namespace quillanecells;
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 752, 632));

    std::map<juce::String, std::vector<juce::Component*>> controlsByCell;
    int parameterControls = 0;
    for (auto* child : editor->getChildren())
        if (child->getProperties().contains ("qmParameterID"))
        {
            ++parameterControls;
            controlsByCell[child->getProperties()["qmLayoutCell"].toString()].push_back (child);
        }
    EXPECT_EQ (parameterControls, quillane::numParameters);

    const std::map<juce::String, juce::Component*> views {
        { "$source", &editor->getSourceBar() },
        { "wind-view", &editor->getWindView() },
        { "strings-view", &editor->getStringsView() },
    };

    for (const auto& e : expectedCells())
    {
        SCOPED_TRACE (e.id);
        const auto expected = atScaleOne (e.bounds);

        if (e.control == Control::knob || e.control == Control::choiceRow)
        {
            ASSERT_EQ (controlsByCell[e.id].size(), 1u);
            auto* control = controlsByCell[e.id].front();
            EXPECT_EQ (control->getProperties()["qmParameterID"].toString(), e.id);
            EXPECT_EQ (control->getBounds(), expected);
            EXPECT_TRUE (control->isVisible());

            if (e.control == Control::knob)
            {
                auto* knob = dynamic_cast<ambient::Knob*> (control);
                ASSERT_NE (knob, nullptr);
                EXPECT_EQ (static_cast<int> (knob->slider.getProperties()["qmKnobRole"]), e.sizeClass);
                ASSERT_TRUE (knob->metrics.has_value());
                EXPECT_FLOAT_EQ (knob->metrics->cellWidth, qm::knobMetrics (e.sizeClass).cellWidth);
                EXPECT_FLOAT_EQ (knob->metrics->diameter, qm::knobMetrics (e.sizeClass).diameter);
            }
            else
            {
                auto* row = dynamic_cast<qm::ChoiceButtons*> (control);
                ASSERT_NE (row, nullptr);
                EXPECT_EQ (row->getNumButtons(), e.buttons);
            }
        }
        else if (e.control == Control::sourceItem)
        {
            auto* item = editor->getSourceBar().getItemComponent (e.id);
            ASSERT_NE (item, nullptr);
            EXPECT_EQ (boundsInEditor (*editor, *item), expected);
        }
        else if (e.control == Control::view)
        {
            ASSERT_EQ (views.count (e.id), 1u);
            EXPECT_EQ (boundsInEditor (*editor, *views.at (e.id)), expected);
        }
    }

    // The dice collect, as at a click, the parameters of the controls in their sections' cells.
    const auto& dice = editor->getSectionDice();
    const auto& buttons = dice.getButtons();
    ASSERT_EQ (buttons.size(), expectedSections().size());
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto& e = expectedSections()[i];
        SCOPED_TRACE (e.id);
        EXPECT_EQ (buttons[i].first, juce::String (e.id) + "$dice");
        EXPECT_EQ (boundsInEditor (*editor, *buttons[i].second), atScaleOne (e.dice));
        EXPECT_TRUE (buttons[i].second->isVisible());
        EXPECT_EQ (layouttest::strings (dice.collect (e.id, true)), e.rolled);
    }
}

TEST_F (InstrumentEditor, KnobsAreLabelledWithTheirParameterNamesAndHelpSentences)
{
    const struct
    {
        const char* id;
        const char* name;
    } cases[] { { "bright", "Brightness" }, { "velsens", "Velocity" }, { "zeph", "Zeph" }, { "body", "Body" } };

    for (const auto& c : cases)
    {
        auto* control = editortest::controlFor (*editor, c.id);
        ASSERT_NE (control, nullptr) << c.id;
        EXPECT_EQ (control->getProperties()["qmHelpName"].toString(), c.name);
        EXPECT_EQ (control->getProperties()["qmHelpText"].toString(), qm::findHelpText (quillane::helpTable(), c.id));
    }
}

//==============================================================================
TEST_F (InstrumentEditor, SourceButtonsChangeTheSourceAsOneUndoableStep)
{
    struct Case
    {
        const char* item;
        const char* expectedId; // null: any id but the one before
        const char* expectedName;
    };
    const Case cases[] {
        { "src-next", "builtin:3", nullptr },
        { "src-prev", "builtin:1", nullptr },
        { "src-dice", nullptr, nullptr },
        { "src-clear", "none", "Empty - drop audio here" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        restart ("builtin:2");
        const auto stepsBefore = undoSteps();

        auto* button = dynamic_cast<juce::Button*> (editor->getSourceBar().getItemComponent (c.item));
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        runThenDeliverPosted (50);

        const auto id = picker().getCurrentId();
        if (c.expectedId != nullptr)
            EXPECT_EQ (id, c.expectedId);
        else
            EXPECT_NE (id, "builtin:2");
        EXPECT_EQ (shownName(), c.expectedName != nullptr ? juce::String (c.expectedName) : picker().getDisplayName());
        EXPECT_EQ (undoSteps(), stepsBefore + 1);

        processor->undo();
        runThenDeliverPosted (20);
        EXPECT_EQ (picker().getCurrentId(), "builtin:2") << "one undo brings the source back";
        EXPECT_EQ (shownName(), "Rain Garden") << "the name follows every change message";
    }
}

/** The items of every popup menu on screen, through their accessibility handlers, by title. */
std::map<juce::String, juce::AccessibilityHandler*> shownMenuItems()
{
    std::map<juce::String, juce::AccessibilityHandler*> items;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c) {
        if (auto* handler = c.getAccessibilityHandler())
            if (handler->getRole() == juce::AccessibilityRole::menuItem)
                items[handler->getTitle()] = handler;
        for (auto* child : c.getChildren())
            walk (*child);
    };
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        walk (*juce::Desktop::getInstance().getComponent (i));
    return items;
}

TEST_F (InstrumentEditor, TheNameButtonRescansTheLibraryBeforeItsMenuOpens)
{
    const auto library = ambient::LibraryFolder::defaultFolder();
    library.deleteRecursively();
    kittest::DesktopHost host (*editor);

    // Added while the editor is open: only a rescan can find it.
    ASSERT_TRUE (fixtures::writeWav (library.getChildFile ("Drums").getChildFile ("Late Arrival.wav"), 44100, 1, 4410));

    // The bar's click callback, as the name button calls it; the menu's window is read before the
    // message loop runs, since an unfocused test display may take a menu down again soon after.
    editor->getSourceBar().onItemClicked ("src-name");

    ASSERT_EQ (picker().getLibrary().files.size(), 1u);
    auto items = shownMenuItems();
    EXPECT_EQ (items.count ("Load file..."), 1u);
    ASSERT_EQ (items.count ("Drums"), 1u) << "the file's folder is its category";

    // Opening the category shows the file by its name.
    items["Drums"]->getActions().invoke (juce::AccessibilityActionType::showMenu);
    items = shownMenuItems();
    EXPECT_EQ (items.count ("Late Arrival"), 1u);

    juce::PopupMenu::dismissAllActiveMenus();
    runThenDeliverPosted (50);
    library.deleteRecursively();
}

TEST_F (InstrumentEditor, TheLoadButtonOpensTheFileDialogWhoseChoiceBecomesTheSource)
{
    const auto scratch = juce::File::createTempFile ("load");
    ASSERT_TRUE (fixtures::writeWav (scratch.getChildFile ("Breeze.wav"), 44100, 1, 4410));
    kittest::DesktopHost host (*editor);

    for (const bool confirm : { false, true })
    {
        SCOPED_TRACE (confirm ? "confirmed" : "cancelled");
        restart ("builtin:2");
        const auto stepsBefore = undoSteps();

        dynamic_cast<juce::Button*> (editor->getSourceBar().getItemComponent ("src-load"))->triggerClick();
        runThenDeliverPosted (100);

        // Without a desktop file dialog on this system JUCE shows its own, modally.
        auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), "Load source");

        juce::FileBrowserComponent* browser = nullptr;
        std::function<void (juce::Component&)> find = [&] (juce::Component& c) {
            if (auto* b = dynamic_cast<juce::FileBrowserComponent*> (&c))
                browser = b;
            for (auto* child : c.getChildren())
                find (*child);
        };
        find (*dialog);
        ASSERT_NE (browser, nullptr);
        browser->setRoot (scratch);
        browser->setFileName ("Breeze.wav");

        dialog->exitModalState (confirm ? 1 : 0);
        runThenDeliverPosted (50);
        ASSERT_TRUE (ambient::waitForSampleLoader (10000));
        runThenDeliverPosted (50);

        EXPECT_EQ (picker().getCurrentId(), confirm ? scratch.getChildFile ("Breeze.wav").getFullPathName() : juce::String ("builtin:2"));
        EXPECT_EQ (undoSteps(), stepsBefore + (confirm ? 1 : 0));
        EXPECT_EQ (shownName(), confirm ? "Breeze" : "Rain Garden");
    }
    scratch.deleteRecursively();
}

//==============================================================================
struct InstrumentEditorDrops : InstrumentEditor
{
    juce::File scratch = juce::File::createTempFile ("drops");

    InstrumentEditorDrops()
    {
        scratch.createDirectory();
        fixtures::writeWav (scratch.getChildFile ("Gust.WAV"), 44100, 1, 4410);
        scratch.getChildFile ("notes.txt").replaceWithText ("no audio here");
        scratch.getChildFile ("folder.wav").createDirectory();
    }

    ~InstrumentEditorDrops() override { scratch.deleteRecursively(); }

    juce::String path (const char* name) const { return scratch.getChildFile (name).getFullPathName(); }
};

TEST_F (InstrumentEditorDrops, AnAudioFileDraggedOverAKnobOutlinesTheWindViewAndBecomesTheSource)
{
    kittest::DesktopHost host (*editor);
    auto* peer = editor->getPeer() != nullptr ? editor->getPeer() : host.window.getPeer();
    ASSERT_NE (peer, nullptr);

    const auto knob = editor->getLayout().findCell ("decay")->bounds().getCentre();
    const auto inPeer = host.window.getLocalPoint (editor.get(), knob).toInt();
    const juce::StringArray files { path ("Gust.WAV") };

    EXPECT_TRUE (peer->handleDragMove ({ files, {}, inPeer }));
    EXPECT_EQ (editor->getDropHighlight(), boundsInEditor (*editor, editor->getWindView()));

    const auto stepsBefore = undoSteps();
    ASSERT_TRUE (messageloop::deliverPosted());
    EXPECT_TRUE (peer->handleDragDrop ({ files, {}, inPeer }));
    // JUCE delivers a drop through the message queue. The drop starts the decode before it posts
    // its change message, and a small file can decode first: a change message posted now, behind
    // the drop and before the decode exists, is the one the drop's joins, so the name is read
    // while the file is still loading on every run.
    processor->sendChangeMessage();
    ASSERT_TRUE (messageloop::deliverPosted());
    EXPECT_TRUE (editor->getDropHighlight().isEmpty());

    EXPECT_EQ (picker().getCurrentId(), path ("Gust.WAV"));
    EXPECT_EQ (undoSteps(), stepsBefore + 1);

    ASSERT_TRUE (ambient::waitForSampleLoader (10000));
    runThenDeliverPosted (50);
    ASSERT_TRUE (messageloop::deliverPosted()); // the decode's result
    ASSERT_TRUE (messageloop::deliverPosted()); // and the change message it posts
    ASSERT_FALSE (names.shown.isEmpty());
    EXPECT_EQ (names.shown[0], "Gust (loading)");
    EXPECT_EQ (names.shown[names.shown.size() - 1], "Gust") << "the file's name, never its whole path";
}

TEST_F (InstrumentEditorDrops, OnlyExistingAudioFilesQualifyOnEitherDropPath)
{
    struct Case
    {
        const char* what;
        juce::StringArray files;
        bool qualifies;
    };
    const Case cases[] {
        { "an audio file, upper-case extension", { path ("Gust.WAV") }, true },
        { "a text file, then an audio file", { path ("notes.txt"), path ("Gust.WAV") }, true },
        { "a folder named like audio", { path ("folder.wav") }, false },
        { "a missing file", { path ("absent.wav") }, false },
        { "a text file", { path ("notes.txt") }, false },
    };

    kittest::DesktopHost host (*editor);
    auto* peer = host.window.getPeer();
    ASSERT_NE (peer, nullptr);

    auto& bar = editor->getSourceBar();
    const struct
    {
        const char* name;
        juce::Point<int> point; // in the window
    } paths[] {
        { "the editor, over a knob", host.window.getLocalPoint (editor.get(), editor->getLayout().findCell ("zeph")->bounds().getCentre()).toInt() },
        { "the source bar's load button", host.window.getLocalPoint (bar.getItemComponent ("src-load"), bar.getItemComponent ("src-load")->getLocalBounds().getCentre()) },
        { "the source bar's gap", host.window.getLocalPoint (&bar, juce::Point<int> (bar.getWidth() - 20, bar.getHeight() / 2)) },
    };

    for (const auto& where : paths)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (where.name) + ": " + c.what);
            restart ("builtin:2");
            const auto stepsBefore = undoSteps();

            EXPECT_EQ (peer->handleDragMove ({ c.files, {}, where.point }), c.qualifies);
            peer->handleDragDrop ({ c.files, {}, where.point });
            runThenDeliverPosted (20);

            EXPECT_EQ (picker().getCurrentId(), c.qualifies ? path ("Gust.WAV") : juce::String ("builtin:2"));
            EXPECT_EQ (undoSteps(), stepsBefore + (c.qualifies ? 1 : 0));
            EXPECT_FALSE (bar.isDragHovering());
            EXPECT_TRUE (editor->getDropHighlight().isEmpty());

            ASSERT_TRUE (ambient::waitForSampleLoader (10000));
            runThenDeliverPosted (20);
        }
}

//==============================================================================
TEST (InstrumentEditorCount, OpenEditorsHoldFramesOnAndNoneOpenPublishesNothing)
{
    viewtest::LiveProcessor live;
    auto& frames = live.frames();
    frames.editorCount.fetch_sub (1); // the fixture's own hold: only editors count here
    ASSERT_EQ (frames.editorCount.load(), 0);

    const auto published = [&] {
        const auto before = frames.sequence;
        live.renderFrames (4);
        return frames.sequence - before;
    };

    EXPECT_EQ (published(), 0u) << "no editor, no frames";

    auto first = std::make_unique<QuillaneEditor> (*live.processor);
    auto second = std::make_unique<QuillaneEditor> (*live.processor);
    EXPECT_EQ (frames.editorCount.load(), 2);
    second.reset();
    EXPECT_EQ (frames.editorCount.load(), 1);
    EXPECT_EQ (published(), 4u);

    first.reset();
    EXPECT_EQ (frames.editorCount.load(), 0);
    EXPECT_EQ (published(), 0u);

    frames.editorCount.fetch_add (1); // give the fixture its hold back
}

//==============================================================================
TEST_F (InstrumentEditor, ThePointerOverTheZephKnobShowsItsNameAndHelp)
{
    kittest::DesktopHost host (*editor);
    auto* zeph = editortest::controlFor (*editor, "zeph");
    ASSERT_NE (zeph, nullptr);

    ASSERT_TRUE (host.moveMouseTo (host.window.getLocalPoint (zeph, zeph->getLocalBounds().getCentre()).toFloat(), *zeph));
    // The bar polls on a timer: give it polls until it shows something, however slow the build.
    for (int poll = 0; poll < 40 && editor->getHelpBar().shownName.isEmpty(); ++poll)
        runThenDeliverPosted (qm::HelpBar::pollIntervalMs);

    EXPECT_EQ (editor->getHelpBar().shownName, "Zeph");
    EXPECT_EQ (editor->getHelpBar().shownText, "Slow random swells of the wind");
}
} // namespace
