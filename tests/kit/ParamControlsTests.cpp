// Parameter buttons and choices bound to real processors: both directions of the binding, the
// choice's layout, names cut to 32 characters, and ids the processor does not have.
#include "ComponentRendering.h"
#include "KitRendering.h"

#include "engine/QuillaneProcessor.h"
#include "kit/AmbientLookAndFeel.h"
#include "kit/HelpBar.h"
#include "kit/ParamButton.h"
#include "kit/ParamChoice.h"
#include "processor/ProcessorTestSupport.h"
#include "support/MessageLoop.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using testsupport::parameter;

constexpr const char* longParameterName = "Sympathetic resonance of the open strings"; // 41 characters

// A processor with on/off and choice parameters, which the instrument itself does not have.
struct SwitchAndChoiceProcessor : ambient::BaseProcessor
{
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "hold", 1 }, "Hold", false));
        l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "ring", 1 }, longParameterName, true));
        l.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "shape", 1 }, longParameterName, juce::StringArray { "Sine", "Saw", "Square" }, 2));
        return l;
    }

    SwitchAndChoiceProcessor() : BaseProcessor (layout(), "tagline", 0xff000000, {}, 1.0) {}

    void prepareToPlay (double, int) override {}
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

/** The message loop for `ms`, then on until the clicks and parameter updates posted by then, and
    what they post, have been delivered, however slowly a loaded machine gets round to them. */
void deliverClicksAndUpdates (int ms = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    messageloop::deliverPosted();
    messageloop::deliverPosted();
}

// A host changing a parameter from a thread of its own.
void automateFromHostThread (juce::RangedAudioParameter& p, float normalised)
{
    std::thread host ([&] { p.setValueNotifyingHost (normalised); });
    host.join();
    deliverClicksAndUpdates (50);
}

TEST (ParamChoice, PickingAnItemSetsTheChoiceAndHostChangesMoveTheBox)
{
    quillane::QuillaneProcessor processor;
    ambient::ParamChoice choice (processor.getParameterState(), "course");
    auto& course = parameter (processor, "course");

    ASSERT_EQ (choice.comboBox.getNumItems(), 4);
    const char* items[] { "Single", "Unison", "Octave", "Fifth" };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (choice.comboBox.getItemText (i), juce::String (items[i]));
        EXPECT_EQ (choice.comboBox.getItemId (i), i + 1);
    }
    EXPECT_EQ (choice.comboBox.getText(), "Unison"); // the default
    EXPECT_EQ (choice.label.getText(), "Course");
    EXPECT_EQ (choice.label.findColour (juce::Label::textColourId).getARGB(), 0xffa09689u);

    choice.comboBox.setSelectedId (3, juce::sendNotificationSync);
    deliverClicksAndUpdates();
    EXPECT_EQ (juce::roundToInt (course.convertFrom0to1 (course.getValue())), 2);

    course.setValueNotifyingHost (course.convertTo0to1 (3.0f));
    deliverClicksAndUpdates();
    EXPECT_EQ (choice.comboBox.getText(), "Fifth");

    automateFromHostThread (course, course.convertTo0to1 (0.0f));
    EXPECT_EQ (choice.comboBox.getText(), "Single");
}

TEST (ParamButton, ClickingTogglesTheParameterAndHostChangesMoveTheButton)
{
    SwitchAndChoiceProcessor processor;
    ambient::ParamButton button (processor.getParameterState(), "hold");
    auto& hold = parameter (processor, "hold");

    EXPECT_EQ (button.getButtonText(), "Hold");
    EXPECT_FALSE (button.getToggleState());
    ASSERT_NE (button.attachment, nullptr);

    button.triggerClick();
    deliverClicksAndUpdates();
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (hold.getValue(), 1.0f);

    button.triggerClick();
    deliverClicksAndUpdates();
    EXPECT_EQ (hold.getValue(), 0.0f);

    hold.setValueNotifyingHost (1.0f);
    deliverClicksAndUpdates();
    EXPECT_TRUE (button.getToggleState());

    automateFromHostThread (hold, 0.0f);
    EXPECT_FALSE (button.getToggleState());

    // A parameter that starts on shows on.
    ambient::ParamButton ring (processor.getParameterState(), "ring");
    EXPECT_TRUE (ring.getToggleState());
}

TEST (ParamControls, NamesAreCutTo32CharactersAndCarryTheHelpName)
{
    SwitchAndChoiceProcessor processor;
    auto& state = processor.getParameterState();
    const auto cut = juce::String (longParameterName).substring (0, 32);
    ASSERT_EQ (cut, "Sympathetic resonance of the ope");

    ambient::ParamButton button (state, "ring");
    ambient::ParamChoice choice (state, "shape");
    EXPECT_EQ (button.getButtonText(), cut);
    EXPECT_EQ (choice.label.getText(), cut);
    EXPECT_EQ (choice.comboBox.getText(), "Square");

    for (auto* c : { static_cast<juce::Component*> (&button), static_cast<juce::Component*> (&choice) })
    {
        EXPECT_EQ (c->getProperties()["qmHelpName"].toString(), cut);
        EXPECT_TRUE (c->getProperties().contains ("qmHelpText"));
        EXPECT_EQ (c->getProperties()["qmHelpText"].toString(), ""); // no registered help for this product
    }

    // What the help bar names for them: the help name wins over the box's own item.
    juce::Component root;
    root.addAndMakeVisible (button);
    root.addAndMakeVisible (choice);
    EXPECT_EQ (qm::HelpBar::describe (&choice.comboBox, &root).name, cut);
    EXPECT_EQ (qm::HelpBar::describe (&choice.comboBox, &root).value, "");
    EXPECT_EQ (qm::HelpBar::describe (&button, &root).name, cut);
}

TEST (ParamChoice, ResizedPlacesTheLabelAndTheBox)
{
    quillane::QuillaneProcessor processor;
    ambient::ParamChoice choice (processor.getParameterState(), "body");

    const struct
    {
        int height;
        juce::Rectangle<int> label;
        float fontHeight;
        juce::Rectangle<int> box;
    } cases[] {
        { 54, { 0, 0, 94, 18 }, 15.3f, { 0, 22, 94, 28 } }, // the generic editor's choice at scale 1
        { 30, { 0, 0, 94, 12 }, 10.2f, { 0, 12, 94, 18 } }, // min (19, 18): directly under the label
        { 90, { 0, 0, 94, 20 }, 17.0f, { 0, 39, 94, 32 } }, // label and box capped
        { 36, { 0, 0, 94, 12 }, 10.2f, { 0, 14, 94, 19 } },
        { 60, { 0, 0, 94, 20 }, 17.0f, { 0, 24, 94, 32 } },
        { 45, { 0, 0, 94, 15 }, 12.75f, { 0, 18, 94, 24 } },
        { 10, { 0, 0, 94, 10 }, 10.2f, { 0, 10, 94, 0 } }, // smaller than one label
        { 0, { 0, 0, 94, 0 }, 10.2f, { 0, 0, 94, 0 } },
    };
    for (const auto& c : cases)
    {
        choice.setSize (94, c.height);
        EXPECT_EQ (choice.label.getBounds(), c.label) << c.height;
        EXPECT_NEAR (choice.label.getFont().getHeight(), c.fontHeight, 1e-3f) << c.height;
        EXPECT_EQ (choice.comboBox.getBounds(), c.box) << c.height;
    }
}

//==============================================================================
// A layout may name a parameter the processor does not have. That must not take the host down:
// the control stays, disabled, named by the id, bound to nothing.
TEST (ParamControls, AMissingParameterMakesAnInertDisabledControl)
{
#if JUCE_DEBUG
    GTEST_SKIP() << "debug builds assert on a missing parameter, by design";
#endif
    SwitchAndChoiceProcessor processor;
    auto& state = processor.getParameterState();
    const auto before = parameter (processor, "hold").getValue();

    ambient::ParamButton button (state, "nosuchswitch");
    EXPECT_EQ (button.attachment, nullptr);
    EXPECT_FALSE (button.isEnabled());
    EXPECT_EQ (button.getName(), "nosuchswitch");
    EXPECT_EQ (button.getButtonText(), "nosuchswitch");
    EXPECT_EQ (button.getProperties()["qmHelpName"].toString(), "nosuchswitch");
    button.triggerClick();
    deliverClicksAndUpdates();
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (parameter (processor, "hold").getValue(), before);

    ambient::ParamChoice choice (state, "nosuchchoicewithaveryveryverylongid");
    EXPECT_EQ (choice.attachment, nullptr);
    EXPECT_FALSE (choice.isEnabled());
    EXPECT_FALSE (choice.comboBox.isEnabled());
    EXPECT_EQ (choice.comboBox.getNumItems(), 0);
    EXPECT_EQ (choice.getName(), "nosuchchoicewithaveryveryverylongid");
    EXPECT_EQ (choice.label.getText(), "nosuchchoicewithaveryveryverylon");
    choice.setSize (94, 54);
    EXPECT_EQ (choice.comboBox.getBounds(), juce::Rectangle<int> (0, 22, 94, 28));
}
} // namespace

//==============================================================================
namespace
{
// The generic editor's cells at scale 1, drawn through the framework look-and-feel: buttons 30 and
// choices 54 high, centred in 94 x 112 cells.
TEST (ParamControlsPicture, DrawsThroughTheLookAndFeelAndWritesAPicture)
{
    SwitchAndChoiceProcessor switches;
    quillane::QuillaneProcessor instrument;
    ambient::LookAndFeel lnf;

    juce::Component panel;
    panel.setLookAndFeel (&lnf);
    panel.setSize (4 * 104 + 10, 122);

    ambient::ParamButton hold (switches.getParameterState(), "hold"), ring (switches.getParameterState(), "ring");
    ambient::ParamChoice shape (switches.getParameterState(), "shape"), course (instrument.getParameterState(), "course");
    juce::Component* cells[] { &hold, &ring, &shape, &course };
    for (int i = 0; i < 4; ++i)
    {
        const auto height = dynamic_cast<ambient::ParamButton*> (cells[i]) != nullptr ? 30 : 54;
        panel.addAndMakeVisible (cells[i]);
        cells[i]->setBounds (10 + i * 104, 5 + (112 - height) / 2, 94, height);
    }

    const juce::Colour ground (0xff1d1e22);
    const auto image = kittest::paintComponent (panel, ground, 2.0f);
    panel.setLookAndFeel (nullptr);

    // The button that is on is lit warmer than the one that is off.
    const auto offBody = image.getPixelAt (2 * (10 + 47), 2 * (46 + 24));
    const auto onBody = image.getPixelAt (2 * (114 + 47), 2 * (46 + 24));
    EXPECT_GT (onBody.getRed() - onBody.getBlue(), offBody.getRed() - offBody.getBlue() + 20)
        << onBody.toDisplayString (true) << " vs " << offBody.toDisplayString (true);

    // Each choice shows label ink in its top 18 units and a box under it.
    for (int i : { 2, 3 })
    {
        const auto bounds = cells[i]->getBounds() * 2;
        const auto labelBand = image.getClippedImage (bounds.withHeight (36));
        EXPECT_GT (kittest::countChangedPixels (labelBand, ground), 40) << i;
        const auto boxBand = image.getClippedImage (bounds.withTrimmedTop (44).withHeight (56));
        EXPECT_GT (kittest::countChangedPixels (boxBand, ground), 1000) << i;
    }

    ASSERT_TRUE (pictures::write (image, "param-controls.png"));
}
} // namespace
