// Section dice through the editor base in layout mode: which sections get a button, which
// parameters a click moves (decided from the controls that exist and are visible then), one undo
// step per click, and where the buttons sit.
#include "editor/SectionDice.h"

#include "EditorTestSupport.h"
#include "ProbeEditor.h"
#include "support/MessageLoop.h"

using namespace editortest;

namespace
{
struct SectionDiceInEditor : ::testing::Test
{
    void SetUp() override
    {
        processor.setRandomAmount (1.0f); // every continuous parameter moves
        before = values();
    }

    std::map<juce::String, float> values()
    {
        std::map<juce::String, float> v;
        for (const auto* id : { "f0", "f1", "f2", "f3", "f4", "f5", "volume" })
            v[id] = normalised (processor, id);
        return v;
    }

    juce::StringArray changedSince (const std::map<juce::String, float>& earlier)
    {
        juce::StringArray changed;
        for (const auto& [id, value] : values())
            if (value != earlier.at (id))
                changed.add (id);
        return changed;
    }

    void click (const juce::String& diceId)
    {
        auto* button = editor.getSectionDice().findButton (diceId);
        ASSERT_NE (button, nullptr) << diceId;
        button->triggerClick();
        runMessageLoop();
    }

    DiceProcessor processor;
    LayoutProbeEditor editor { processor };
    std::map<juce::String, float> before;
};
} // namespace

TEST_F (SectionDiceInEditor, OnlySectionsWithADiceIdAndARandomisableControlGetAButton)
{
    juce::StringArray ids;
    for (const auto& [id, button] : editor.getSectionDice().getButtons())
    {
        ids.add (id);
        EXPECT_EQ (button->getName(), id);
        EXPECT_EQ (button->getParentComponent(), &editor);
        EXPECT_TRUE (button->isVisible());
    }
    // "output" holds only "volume", "tone" has no dice id, "empty" has no control.
    EXPECT_EQ (ids.joinIntoString (","), "wind$dice,strings$dice");

    auto* wind = editor.getSectionDice().findButton ("wind$dice");
    EXPECT_EQ (wind->getProperties()["qmHelpName"].toString(), "Random Wind"); // the title as the layout gives it
    EXPECT_EQ (wind->getProperties()["qmHelpText"].toString(), "Randomize only this section, by the Random amount; undo restores it");
}

TEST_F (SectionDiceInEditor, ADiceMovesOnlyItsSectionsParametersAsOneUndoStep)
{
    click ("wind$dice");
    // f0 and f1, and f5 through the view that stands for f5 and f0.
    EXPECT_EQ (changedSince (before).joinIntoString (","), "f0,f1,f5");
    EXPECT_TRUE (processor.canUndo());

    processor.undo();
    EXPECT_TRUE (changedSince (before).isEmpty());
    EXPECT_FALSE (processor.canUndo());

    processor.redo();
    EXPECT_EQ (changedSince (before).joinIntoString (","), "f0,f1,f5");
}

TEST_F (SectionDiceInEditor, CollectingFollowsCellsVisibilityAndTakesEachIdOnce)
{
    auto& dice = editor.getSectionDice();
    EXPECT_EQ (dice.collect ("wind", true).joinIntoString (","), "f0,f1,f5");
    EXPECT_EQ (dice.collect ("strings", true).joinIntoString (","), "f2,f3");
    EXPECT_EQ (dice.collect ("output", true).joinIntoString (","), ""); // filtered
    EXPECT_EQ (dice.collect ("nowhere", true).joinIntoString (","), "");

    // A control inside a hidden parent is left out of a click, though its own flag is on.
    editor.panel->setVisible (false);
    EXPECT_TRUE (editor.nestedControl->isVisible());
    EXPECT_EQ (dice.collect ("strings", true).joinIntoString (","), "f2");
    EXPECT_EQ (dice.collect ("strings", false).joinIntoString (","), "f2,f3");

    click ("strings$dice");
    EXPECT_EQ (changedSince (before).joinIntoString (","), "f2");
}

TEST_F (SectionDiceInEditor, ADiceWhoseControlsAreAllHiddenDoesNothing)
{
    editor.panel->setVisible (false);
    for (auto& [cellId, component] : editor.controls)
        if (cellId == "f2")
            component->setVisible (false);

    ASSERT_TRUE (messageloop::deliverPosted());
    const auto historyBefore = processor.getHistory().size();
    click ("strings$dice");
    EXPECT_TRUE (changedSince (before).isEmpty());
    EXPECT_EQ (processor.getHistory().size(), historyBefore);
}

TEST_F (SectionDiceInEditor, ButtonsSitOnTheirDiceCellsAtEveryScale)
{
    for (const int w : { 752, 1128, 451 })
    {
        SCOPED_TRACE (w);
        editor.setSize (w, juce::roundToInt (w * 632.0 / 752.0));
        const float s = (float) w / 752.0f;
        const auto edge = [s] (float v) { return juce::roundToInt (v * s); };

        auto* wind = editor.getSectionDice().findButton ("wind$dice");
        EXPECT_EQ (wind->getBounds(), juce::Rectangle<int>::leftTopRightBottom (edge (340), edge (49), edge (362), edge (71)));
    }
}

TEST (SectionDice, OverridesReplaceTheRollAndTheHelpAndAnEmptyFilterPassesAll)
{
    DiceProcessor processor;
    juce::Component root;
    const auto layout = diceLayout();

    auto volume = std::make_unique<juce::Component>();
    qm::layout::bindParameter (*volume, "volume", {});
    root.addAndMakeVisible (*volume);

    int emptyClicks = 0;
    juce::StringArray rolled;
    qm::SectionDice dice;
    dice.attach (root, layout, {}, [&] (const juce::String& section, const juce::StringArray& ids) { rolled.add (section + ":" + ids.joinIntoString ("+")); }, { { "empty", { "Roll the empty one", [&] { ++emptyClicks; } } } });

    juce::StringArray ids;
    for (const auto& [id, button] : dice.getButtons())
        ids.add (id);
    // Without a filter "volume" counts; "empty" has no control but an override.
    EXPECT_EQ (ids.joinIntoString (","), "output$dice,empty$dice");

    dice.findButton ("empty$dice")->triggerClick();
    dice.findButton ("output$dice")->triggerClick();
    runMessageLoop();
    EXPECT_EQ (emptyClicks, 1);
    EXPECT_EQ (rolled.joinIntoString (","), "output:volume");
    EXPECT_EQ (dice.findButton ("empty$dice")->getProperties()["qmHelpText"].toString(), "Roll the empty one");

    // A second attach replaces the buttons.
    dice.attach (root, layout, [] (const juce::String&) { return false; }, {});
    EXPECT_TRUE (dice.getButtons().empty());
    EXPECT_EQ (root.getNumChildComponents(), 1);
}
