// The undo history: whole-sound snapshots walked by undo and redo.
#include "processor/ProcessorTestSupport.h"
#include "support/MessageLoop.h"

#include <thread>

using namespace testsupport;

namespace
{
/** One undoable step that sets a parameter to a plain value. */
void step (ambient::BaseProcessor& p, const juce::String& id, float plain)
{
    // undoable runs the change between snapshots, so the whole change undoes as one step.
    p.undoable ([&] { setPlain (p, id, plain); });
}
} // namespace

TEST (UndoHistory, UndoAndRedoWalkTheSnapshotsExactly)
{
    quillane::QuillaneProcessor p;
    // sounds[0] is the starting sound, and each edit appends the sound that follows it.
    std::vector<std::map<juce::String, float>> sounds { normalisedValues (p) };

    const std::pair<const char*, float> edits[] = { { "decay", 12.0f }, { "body", 2.0f }, { "bright", 5.0f }, { "decay", 0.5f } };
    for (const auto& [id, value] : edits)
    {
        step (p, id, value);
        sounds.push_back (normalisedValues (p));
    }
    // Four steps give five snapshots: the one before the first step, then one after each. Each
    // step's before-snapshot equals the previous after-snapshot, and equal snapshots are not
    // stored.
    ASSERT_EQ (p.getHistory().size(), sounds.size());

    // Undo starts at index size - 2, the sound before the last step, and walks down to 0.
    for (int i = static_cast<int> (sounds.size()) - 2; i >= 0; --i)
    {
        p.undo();
        EXPECT_EQ (normalisedValues (p), sounds[static_cast<size_t> (i)]) << "undo to " << i;
    }
    EXPECT_FALSE (p.canUndo());

    for (size_t i = 1; i < sounds.size(); ++i)
    {
        p.redo();
        EXPECT_EQ (normalisedValues (p), sounds[i]) << "redo to " << i;
    }
    EXPECT_FALSE (p.canRedo());
}

TEST (UndoHistory, UndoAndRedoCarryTheSourceAndVaryButNotTheNameOrAmount)
{
    quillane::QuillaneProcessor p;
    // This first snapshot holds the defaults that the undo below returns to.
    p.pushUndoState();

    p.undoable ([&] {
        setVaryRange (p, "decay", 0.3f);
        p.getVary().rateIndex = 7;
        p.getSourcePicker().setInternal ("builtin:6");
    });
    // Name and random amount change after the step, and undo must leave both as they are.
    p.setCurrentPresetName ("Named later");
    p.setRandomAmount (0.9f);

    p.undo();
    // 0, 13 and builtin:2 are this instance's starting vary range, rate index and source.
    EXPECT_EQ (varyRanges (p)["decay"], 0.0f);
    EXPECT_EQ (p.getVary().rateIndex.load(), 13);
    EXPECT_EQ (p.getSourcePicker().getCurrentId(), "builtin:2");
    EXPECT_EQ (p.getCurrentPresetName(), "Named later");
    EXPECT_FLOAT_EQ (p.getRandomAmount(), 0.9f);

    p.redo();
    EXPECT_FLOAT_EQ (varyRanges (p)["decay"], 0.3f);
    EXPECT_EQ (p.getVary().rateIndex.load(), 7);
    EXPECT_EQ (p.getSourcePicker().getCurrentId(), "builtin:6");
}

TEST (UndoHistory, EqualSnapshotsAreNotStored)
{
    quillane::QuillaneProcessor p;

    // The first no-op step stores the starting snapshot once. The second adds nothing, because its
    // snapshots equal the last one.
    p.undoable ([] {});
    p.undoable ([] {});
    EXPECT_EQ (p.getHistory().size(), 1u) << "steps that change nothing";

    p.setRandomAmount (0.8f);
    p.pushUndoState();
    EXPECT_EQ (p.getHistory().size(), 1u) << "only the random amount changed";

    // decay is stored as a plain value of 8 s: the tolerance is 8 * 1e-5.
    auto& decay = parameter (p, "decay");
    // 8.00005 is 5e-5 away from 8, under 8e-5, so the snapshot counts as equal to the stored one.
    decay.setValueNotifyingHost (decay.convertTo0to1 (8.00005f));
    p.pushUndoState();
    EXPECT_EQ (p.getHistory().size(), 1u) << "a change within the tolerance";

    // 8.01 is 0.01 away, beyond the tolerance, so a second entry is stored.
    decay.setValueNotifyingHost (decay.convertTo0to1 (8.01f));
    p.pushUndoState();
    EXPECT_EQ (p.getHistory().size(), 2u) << "a change beyond it";
}

TEST (UndoHistory, TheHundredAndFirstSnapshotDropsTheOldest)
{
    quillane::QuillaneProcessor p;
    // One entry for the defaults, then 100 more pushes. The 101st entry drops the oldest, leaving
    // 100 with the index on the last, 99.
    p.pushUndoState();

    for (int i = 1; i <= 100; ++i)
    {
        setPlain (p, "bright", static_cast<float> (i) * 0.5f);
        p.pushUndoState();
    }

    ASSERT_EQ (p.getHistory().size(), 100u);
    EXPECT_EQ (p.getHistoryIndex(), 99);
    const auto oldest = p.getHistory().front().getChildWithProperty ("id", "bright");
    EXPECT_FLOAT_EQ (static_cast<float> (oldest.getProperty ("value")), 0.5f) << "the default sound is gone";

    // 120 undos exceed the 99 available, and undo stops at the oldest kept entry, bright 0.5.
    for (int i = 0; i < 120; ++i)
        p.undo();
    EXPECT_FLOAT_EQ (plainValue (p, "bright"), 0.5f);
}

TEST (UndoHistory, SnapshotsAreOnlyTakenOnTheMessageThread)
{
    quillane::QuillaneProcessor p;

    // Both calls come from a thread that is not the message thread.
    std::thread host ([&] {
        p.pushUndoState();
        p.setCurrentProgram (8); // a host changing the program from its own thread
    });
    host.join();

    // An empty history with index -1 means no snapshot was taken at all.
    EXPECT_TRUE (p.getHistory().empty());
    EXPECT_EQ (p.getHistoryIndex(), -1);
    EXPECT_EQ (plainValue (p, "body"), 1.0f) << "the program is applied all the same";
    EXPECT_EQ (p.getCurrentPresetName(), "Glass Tubes");
}

TEST (UndoHistory, AKnobTurnIsKeptBeforeUndoGoesBack)
{
    quillane::QuillaneProcessor p;
    step (p, "decay", 10.0f);
    setPlain (p, "decay", 20.0f); // a knob turn is not a step of its own

    // Undo first keeps the unstored turn to 20, so redo can return to it.
    p.undo();
    EXPECT_FLOAT_EQ (plainValue (p, "decay"), 10.0f);
    p.redo();
    EXPECT_FLOAT_EQ (plainValue (p, "decay"), 20.0f);
}

TEST (UndoHistory, AFreshInstanceCanUndoItsFirstKnobTurns)
{
    quillane::QuillaneProcessor p;
    const auto start = normalisedValues (p);
    // Delivers the calls the constructor posted, which record the instance's starting sound.
    ASSERT_TRUE (messageloop::deliverPosted());
    EXPECT_FALSE (p.canUndo()) << "nothing turned yet";

    setPlain (p, "decay", 20.0f); // a knob turn: no step of its own
    setPlain (p, "bright", 30.0f);
    // The turns alone make undo possible, because the current sound now differs from the starting
    // entry.
    EXPECT_TRUE (p.canUndo());

    p.undo();
    EXPECT_EQ (normalisedValues (p), start) << "the sound the instance started with";
    EXPECT_FALSE (p.canUndo());
    ASSERT_TRUE (p.canRedo());

    p.redo();
    EXPECT_FLOAT_EQ (plainValue (p, "decay"), 20.0f);
    EXPECT_FLOAT_EQ (plainValue (p, "bright"), 30.0f);
}

TEST (UndoHistory, TheStartingEntryGivesWayToAStepOrARestoreThatCameFirst)
{
    quillane::QuillaneProcessor stepped;
    step (stepped, "decay", 10.0f);

    quillane::QuillaneProcessor source;
    setPlain (source, "decay", 21.0f);
    quillane::QuillaneProcessor restored;
    restore (restored, hostState (source));

    {
        // This instance is destroyed before its posted call is delivered, and that call must then
        // do nothing.
        quillane::QuillaneProcessor gone; // its posted call must touch nothing
    }
    ASSERT_TRUE (messageloop::deliverPosted());

    // The step's before and after snapshots stand, and no starting entry is added after them.
    ASSERT_EQ (stepped.getHistory().size(), 2u) << "the step's own snapshots, before and after";
    EXPECT_EQ (stepped.getHistoryIndex(), 1);
    stepped.undo();
    // 8 s is the default decay.
    EXPECT_FLOAT_EQ (plainValue (stepped, "decay"), 8.0f);

    // The restored sound is the only entry, so there is nothing to undo.
    ASSERT_EQ (restored.getHistory().size(), 1u) << "the restored sound alone";
    EXPECT_FALSE (restored.canUndo());
    EXPECT_FLOAT_EQ (plainValue (restored, "decay"), 21.0f);
}

TEST (UndoHistory, ANewStepDropsTheRedoBranchButANoOpStepKeepsIt)
{
    quillane::QuillaneProcessor p;
    step (p, "decay", 10.0f);
    step (p, "decay", 15.0f);
    p.undo();
    ASSERT_TRUE (p.canRedo());

    // A no-op step stores nothing, so the redo branch survives.
    p.undoable ([] {});
    EXPECT_TRUE (p.canRedo());

    // A real step cuts the redo branch, and undo then returns to decay 10, not 15.
    step (p, "air", 50.0f);
    EXPECT_FALSE (p.canRedo());
    p.undo();
    EXPECT_FLOAT_EQ (plainValue (p, "decay"), 10.0f);
}

TEST (UndoHistory, UndoAtTheFirstEntrySendsOnlyAChangeMessage)
{
    quillane::QuillaneProcessor p;
    // With a single entry, undo and redo have nowhere to go.
    p.pushUndoState();
    const auto before = normalisedValues (p);
    ChangeCounter changes (p);

    // Change messages coalesce until the loop runs: run it after each call to count each.
    p.undo();
    letMessagesArrive();
    EXPECT_EQ (changes.count, 1) << "one undo, one message";
    EXPECT_EQ (normalisedValues (p), before);
    EXPECT_EQ (p.getHistory().size(), 1u);

    p.redo();
    letMessagesArrive();
    EXPECT_EQ (changes.count, 2) << "one redo, one message";
    EXPECT_EQ (normalisedValues (p), before);
    EXPECT_EQ (p.getHistory().size(), 1u);
}
