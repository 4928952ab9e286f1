// The host's "modified" mark: every edit made in the instrument's editor that changes the saved
// state without moving a parameter (the source, a vary range, the random amount, a saved preset's
// name, undo and redo) tells the host so, as JUCE's VST3 client passes it on (the host's "dirty"
// flag); a host's restore and the instance's start-up tell it nothing.
#include "EditorTestSupport.h"
#include "kit/MouseEvents.h"
#include "sources/AudioFixtures.h"

#include "editor/QuillaneEditor.h"
#include "editor/RandomBar.h"
#include "engine/QuillaneProcessor.h"
#include "kit/Knob.h"
#include "sources/LibraryFolder.h"
#include "sources/SampleLoader.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
/** Counts the notifications a host takes as "the project has unsaved changes". */
struct ModifiedMarks : juce::AudioProcessorListener
{
    // Parameter moves are ignored. Only changes flagged as non-parameter state are counted,
    // because those are what this test is about.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++count;
    }

    // The counter is atomic, so a notification made on another thread is counted without a data
    // race.
    std::atomic<int> count { 0 };
};

// Returns exactly what the host would save, so comparing two copies shows whether an edit changed
// the saved state.
juce::MemoryBlock hostBlob (juce::AudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

/** Lets clicks, loads and the posts they make arrive, however slow the machine. */
void settle()
{
    // Runs the loop for 20 ms, delivers what was posted, and waits up to 10000 ms for a sample
    // load. It then delivers twice more, so that posts made while delivering also arrive.
    editortest::runMessageLoop (20);
    messageloop::deliverPosted();
    ambient::waitForSampleLoader (10000);
    messageloop::deliverPosted();
    messageloop::deliverPosted();
}

struct ModifiedMark : ::testing::Test
{
    editortest::ScratchPresets presets;
    juce::File scratch = juce::File::createTempFile ("marks");
    juce::File library = ambient::LibraryFolder::defaultFolder();
    std::unique_ptr<quillane::QuillaneProcessor> processor = std::make_unique<quillane::QuillaneProcessor>();
    std::unique_ptr<quillane::QuillaneEditor> editor;
    ModifiedMarks marks;

    ModifiedMark()
    {
        // The scratch folder holds two short mono WAVs that decode, and one file that starts like
        // a WAV but cannot be decoded.
        scratch.createDirectory();
        fixtures::writeWav (scratch.getChildFile ("Gust.wav"), 44100, 1, 4410);
        fixtures::writeWav (scratch.getChildFile ("Breeze.wav"), 44100, 1, 4410);
        scratch.getChildFile ("Damaged.wav").replaceWithText ("RIFF and then nothing a decoder can read");
        // The library folder is emptied and given a single file, so the library menu case has a
        // known entry.
        library.deleteRecursively();
        fixtures::writeWav (library.getChildFile ("Pads").getChildFile ("Hush.wav"), 44100, 1, 4410);

        // The listener is attached before the editor is made, so any mark made at start-up would
        // be counted; the restore test expects none.
        processor->addListener (&marks);
        editor = std::make_unique<quillane::QuillaneEditor> (*processor);
        settle();
    }

    ~ModifiedMark() override
    {
        // The editor goes first and the listener is detached before the processor is destroyed.
        // The final settle lets pending loads and posts finish before the files are deleted.
        editor.reset();
        processor->removeListener (&marks);
        processor.reset();
        settle();
        scratch.deleteRecursively();
        library.deleteRecursively();
    }

    void click (const char* sourceItem)
    {
        // The source bar item is assumed to be a button and is clicked directly.
        dynamic_cast<juce::Button*> (editor->getSourceBar().getItemComponent (sourceItem))->triggerClick();
    }

    juce::String path (const char* name) const { return scratch.getChildFile (name).getFullPathName(); }

    ambient::Knob& decayKnob()
    {
        // Throws instead of returning null, so a missing knob stops the case with a clear message.
        auto* knob = dynamic_cast<ambient::Knob*> (editortest::controlFor (*editor, "decay"));
        if (knob == nullptr)
            throw std::runtime_error ("no Decay knob in the editor");
        return *knob;
    }

    ambient::RandomBar& randomBar() { return editor->getRandomBar(); }
};
} // namespace

TEST_F (ModifiedMark, EveryEditOfTheSavedStateThatMovesNoParameterMarksTheHostsProjectModified)
{
    struct Case
    {
        const char* name;
        // before readies the state an edit needs, such as an undo step, and runs before the count
        // is taken.
        std::function<void (ModifiedMark&)> before; // what the edit needs first; not counted
        std::function<void (ModifiedMark&)> edit;
    };

    const auto nothing = [] (ModifiedMark&) {};
    const Case cases[] {
        { "the source bar's next arrow", nothing, [] (ModifiedMark& t) { t.click ("src-next"); } },
        { "the source bar's previous arrow", nothing, [] (ModifiedMark& t) { t.click ("src-prev"); } },
        { "the source dice", nothing, [] (ModifiedMark& t) { t.click ("src-dice"); } },
        { "the source bar's clear button", nothing, [] (ModifiedMark& t) { t.click ("src-clear"); } },
        // The source menu and the file dialog hand their choice to the picker's choose.
        { "a built-in source from the menu", nothing, [] (ModifiedMark& t) { t.processor->getSourcePicker().choose ("builtin:6"); } },
        { "a library file from the menu", nothing, [] (ModifiedMark& t) { t.processor->getSourcePicker().choose (t.library.getChildFile ("Pads").getChildFile ("Hush.wav").getFullPathName()); } },
        { "a file from the dialog", nothing, [] (ModifiedMark& t) { t.processor->getSourcePicker().choose (t.path ("Gust.wav")); } },
        { "a file dropped on the editor", nothing, [] (ModifiedMark& t) { t.editor->filesDropped ({ t.path ("Breeze.wav") }, 300, 300); } },
        { "a dropped file that cannot be decoded and falls back", nothing, [] (ModifiedMark& t) { t.editor->filesDropped ({ t.path ("Damaged.wav") }, 300, 300); } },
        { "a vary range Alt-dragged on a knob", nothing, [] (ModifiedMark& t) { kittest::drag (t.decayKnob().slider, { 20, 60 }, { { 20, 40 }, { 20, 10 } }, kittest::altKey); } },
        { "a vary range cleared by an Alt-double-click",
          [] (ModifiedMark& t) { kittest::drag (t.decayKnob().slider, { 20, 60 }, { { 20, 10 } }, kittest::altKey); },
          [] (ModifiedMark& t) { kittest::doubleClick (t.decayKnob().slider, { 20, 20 }, kittest::altKey); } },
        { "the random amount typed into its label", nothing, [] (ModifiedMark& t) { t.randomBar().getAmountLabel().setText ("65", juce::sendNotification); } },
        { "the random amount's slider", nothing, [] (ModifiedMark& t) { t.randomBar().getAmountSlider().setValue (12.0, juce::sendNotificationSync); } },
        { "a user preset saved under a new name", nothing, [] (ModifiedMark& t) { EXPECT_TRUE (t.processor->saveUserPreset ("Evening", "")); } },
        { "undo", [] (ModifiedMark& t) { t.click ("src-next"); }, [] (ModifiedMark& t) { t.randomBar().getUndoButton().triggerClick(); } },
        { "redo",
          [] (ModifiedMark& t) {
              t.click ("src-next");
              settle();
              t.randomBar().getUndoButton().triggerClick();
          },
          [] (ModifiedMark& t) { t.randomBar().getRedoButton().triggerClick(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.before (*this);
        settle();

        // Marks are compared with the count before each edit, because the earlier cases have
        // already added to it.
        const auto marksBefore = marks.count.load();
        const auto stateBefore = hostBlob (*processor);
        c.edit (*this);
        settle();

        // Each edit must both change the saved state and notify the host at least once.
        EXPECT_NE (hostBlob (*processor), stateBefore) << "the edit changes what the host saves";
        EXPECT_GE (marks.count.load(), marksBefore + 1) << "and the host hears of it";
    }
}

TEST_F (ModifiedMark, AHostsRestoreAndTheInstancesStartUpMarkNothing)
{
    EXPECT_EQ (marks.count.load(), 0) << "an instance opens unmodified";

    // A state with another source, a file that must load, a vary range and another amount.
    quillane::QuillaneProcessor other;
    // The saved state differs in its source, a vary range on decay and the random amount. The wait
    // lets the file load before the state is taken.
    other.getSourcePicker().setInternal (path ("Gust.wav"));
    other.getVary().setRange (other.getVary().indexOfParameter ("decay"), 0.3f);
    other.setRandomAmount (0.7f);
    ambient::waitForSampleLoader (10000);
    const auto saved = hostBlob (other);

    // The restore's file load must finish, and the restored values be checked, without a single
    // mark reaching the listener.
    processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    settle();

    EXPECT_EQ (processor->getSourcePicker().getCurrentId(), path ("Gust.wav"));
    EXPECT_FALSE (processor->getSourcePicker().isLoading());
    EXPECT_FLOAT_EQ (processor->getRandomAmount(), 0.7f);
    EXPECT_EQ (marks.count.load(), 0) << "a restored project opens unmodified";
}
