// The random bar on the instrument's own processor: "Random" and the history buttons, the amount
// through the slider and through the compact label, and what the timer keeps current.
#include "editor/RandomBar.h"

#include "EditorTestSupport.h"

#include "engine/QuillaneProcessor.h"

using namespace editortest;

namespace
{
// The processor is declared before the bar so it is built first, since the bar is constructed with
// a reference to it.
struct RandomBarFixture : ::testing::Test
{
    // Snapshot of every ranged parameter's normalised value by id; comparing two snapshots shows
    // which parameters moved.
    std::map<juce::String, float> values()
    {
        std::map<juce::String, float> v;
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                v[ranged->getParameterID()] = ranged->getValue();
        return v;
    }

    /** Text editing needs a window: the label's editor takes the keyboard focus. */
    void showOnScreen()
    {
        // The bar gets its own desktop window so the label's text editor can actually take the
        // keyboard focus.
        bar.addToDesktop (0);
        bar.setTopLeftPosition (awayFromOtherTests);
        bar.setVisible (true);
    }

    // Opens the label's editor, replaces its text and closes it with false, which keeps the text
    // rather than discarding it, then runs the message loop so the label's change callbacks are
    // delivered.
    void typeIntoLabel (const juce::String& text)
    {
        auto& label = bar.getAmountLabel();
        label.showEditor();
        // A failed ASSERT here only leaves this helper; the calling test carries on.
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        label.getCurrentTextEditor()->setText (text);
        label.hideEditor (false);
        runMessageLoop();
    }

    quillane::QuillaneProcessor processor;
    ambient::RandomBar bar { processor };
};
} // namespace

TEST_F (RandomBarFixture, RandomMovesEveryRandomisableParameterAndOneUndoRestoresThem)
{
    bar.setSize (230, 22);
    processor.setRandomAmount (1.0f);
    // From the middle of every range, amount 1 moves each continuous parameter somewhere else.
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (0.5f);
    // Taken after every parameter is set to 0.5, so any movement by Random shows as a difference.
    const auto before = values();
    // No history exists yet, so neither button can be enabled.
    EXPECT_FALSE (bar.getUndoButton().isEnabled());
    EXPECT_FALSE (bar.getRedoButton().isEnabled());

    bar.getRandomButton().triggerClick();
    runMessageLoop();
    const auto after = values();

    juce::StringArray unchanged;
    for (const auto& [id, value] : after)
        if (value == before.at (id))
            unchanged.add (id);
    // Sorting fixes the joined order so the expected string does not depend on the processor's
    // parameter order.
    unchanged.sort (false);
    // The two choices may redraw their own value; everything continuous moves at amount 1.
    unchanged.removeString ("body");
    unchanged.removeString ("course");
    // With the two choices set aside, only these two are left unmoved, so Random does not touch
    // them.
    EXPECT_EQ (unchanged.joinIntoString (","), "tune,volume");
    EXPECT_TRUE (bar.getUndoButton().isEnabled());

    bar.getUndoButton().triggerClick();
    runMessageLoop();
    // A single undo brings back exactly the values from before the roll.
    EXPECT_EQ (values(), before);
    EXPECT_FALSE (bar.getUndoButton().isEnabled());
    EXPECT_TRUE (bar.getRedoButton().isEnabled());

    // Redo goes back through the snapshot's plain values: equal to a rounding of the float.
    bar.getRedoButton().triggerClick();
    runMessageLoop();
    for (const auto& [id, value] : values())
        EXPECT_NEAR (value, after.at (id), 1.0e-6f) << id;
    // The one redo step has been used, so nothing is left to redo.
    EXPECT_FALSE (bar.getRedoButton().isEnabled());
}

TEST_F (RandomBarFixture, TheSliderSetsTheAmountWithoutAnUndoEntry)
{
    bar.setSize (230, 22);
    // The slider works in percent, so the starting amount of 30 % reads as 30.
    EXPECT_EQ (bar.getAmountSlider().getValue(), 30.0);
    EXPECT_EQ (bar.getAmountSlider().getTextFromValue (30.0), "30 %");

    // The synchronous notification makes the slider's listener write the amount before the next
    // line; 64 on the slider becomes 0.64.
    bar.getAmountSlider().setValue (64.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.getRandomAmount(), 0.64f);
    bar.refresh();
    EXPECT_FALSE (bar.getUndoButton().isEnabled());
    // Moving the amount is not a settings change, so it adds nothing to the history.
    EXPECT_TRUE (processor.getHistory().empty());
}

TEST_F (RandomBarFixture, TheCompactLabelReadsTypedPercentages)
{
    // At 156 wide the compact layout hides the slider and shows the label instead.
    bar.setSize (156, 22);
    bar.useLayout();
    showOnScreen();
    EXPECT_FALSE (bar.getAmountSlider().isVisible());
    EXPECT_TRUE (bar.getAmountLabel().isVisible());
    EXPECT_EQ (bar.getAmountLabel().getText(), "30 %");

    struct Case
    {
        const char* typed;
        float amount;
        const char* shown;
    };
    // The cases run in turn on one bar, so each starts from the previous amount; the repeated "45"
    // before "inf" makes the drop to 0 visible rather than left over from "nan".
    const Case cases[] {
        { "12.5", 0.125f, "12 %" }, // the half rounds to even
        { "250", 1.0f, "100 %" },
        { "-5", 0.0f, "0 %" },
        { "45", 0.45f, "45 %" },
        { "nan", 0.0f, "0 %" },
        { "45", 0.45f, "45 %" },
        { "inf", 0.0f, "0 %" },
        { "soft", 0.0f, "0 %" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        typeIntoLabel (c.typed);
        EXPECT_FLOAT_EQ (processor.getRandomAmount(), c.amount);
        // Refresh rewrites the label from the processor's stored amount, so the shown text
        // reflects the parsed value, not the typed one.
        bar.refresh();
        EXPECT_EQ (bar.getAmountLabel().getText(), c.shown);
    }
}

TEST_F (RandomBarFixture, RefreshLeavesTextBeingTypedAlone)
{
    bar.setSize (156, 22);
    bar.useLayout();
    showOnScreen();
    auto& label = bar.getAmountLabel();
    label.showEditor();
    label.getCurrentTextEditor()->setText ("7");

    processor.setRandomAmount (0.9f);
    bar.refresh();
    // While the editor is open, refresh does not overwrite what is being typed.
    EXPECT_EQ (label.getCurrentTextEditor()->getText(), "7");

    label.hideEditor (true); // abandoned: the amount stays as it was set
    bar.refresh();
    EXPECT_EQ (label.getText(), "90 %");
}

TEST_F (RandomBarFixture, AfterAHostRestoreBothHistoryButtonsAreDisabled)
{
    // Two rolls and one undo leave one step to undo and one to redo.
    processor.randomize();
    processor.randomize();
    processor.undo();
    bar.refresh();
    ASSERT_TRUE (bar.getUndoButton().isEnabled());
    ASSERT_TRUE (bar.getRedoButton().isEnabled());

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    runMessageLoop (100); // the history restarts, then the change message refreshes the bar

    EXPECT_FALSE (bar.getUndoButton().isEnabled());
    EXPECT_FALSE (bar.getRedoButton().isEnabled());
}

TEST_F (RandomBarFixture, TheTimerPicksUpAnAmountSetElsewhere)
{
    bar.setSize (156, 22);
    bar.useLayout();
    processor.setRandomAmount (0.77f); // no change message for the amount
    // Two timer intervals guarantee at least one timer tick has run.
    runMessageLoop (ambient::RandomBar::refreshIntervalMs * 2);
    EXPECT_EQ (bar.getAmountLabel().getText(), "77 %");
    EXPECT_EQ (bar.getAmountSlider().getValue(), 77.0);
}

TEST_F (RandomBarFixture, EveryChildCarriesItsHelp)
{
    bar.useLayout();
    // Joins the help name and text that the bar stores as component properties, with "|" between
    // them.
    const auto help = [] (juce::Component& c) { return c.getProperties()["qmHelpName"].toString() + "|" + c.getProperties()["qmHelpText"].toString(); };
    EXPECT_EQ (help (bar.getUndoButton()), "Undo|Go back to the previous settings");
    EXPECT_EQ (help (bar.getRedoButton()), "Redo|Go forward again");
    EXPECT_EQ (help (bar.getRandomButton()), "Random|Randomize around the current settings");
    EXPECT_EQ (help (bar.getAmountSlider()), "Random amount|How far each control can move from its current value");
    // The literal is split so that the hex escape does not absorb the following digits, which are
    // also valid hex digits.
    EXPECT_EQ (help (bar.getAmountLabel()), juce::String (juce::CharPointer_UTF8 ("Random amount|Double-click to set how far Random can move each control (0\xe2\x80\x93"
                                                                                  "100 %)")));
}
