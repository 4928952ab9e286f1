/*
 * Builds the header bar that calls the processor's undo, redo and randomize and edits its random
 * amount. The constructor wires the controls, then registers as a change listener and starts the
 * timer. Both of those call refresh, which reads the undo and redo state and the amount back from
 * the processor without notifications, so a refresh never writes the amount again. useLayout swaps
 * the slider for an editable label, and resized places the controls in the slots of whichever
 * arrangement is active.
 */
#include "editor/RandomBar.h"

#include "editor/BarArrangement.h"
#include "editor/RandomAmount.h"
#include "kit/HelpBar.h"
#include "processor/BaseProcessor.h"

namespace ambient
{
namespace
{
constexpr juce::uint32 amountTrackColour = 0xff8fb88d;
constexpr float amountTrackAlpha = 0.45f;
constexpr juce::uint32 amountTextColour = 0xfff3e7d8;
} // namespace

RandomBar::RandomBar (BaseProcessor& p) : processor (p)
{
    qm::setHelp (undoButton, "Undo", "Go back to the previous settings");
    qm::setHelp (redoButton, "Redo", "Go forward again");
    qm::setHelp (randomButton, "Random", "Randomize around the current settings");
    qm::setHelp (amountSlider, "Random amount", "How far each control can move from its current value");

    undoButton.onClick = [this] { processor.undo(); };
    redoButton.onClick = [this] { processor.redo(); };
    randomButton.onClick = [this] { processor.randomize(); };

    // The slider works in whole percent while the processor stores 0..1, so 37 on the slider is
    // stored as 0.37.
    amountSlider.setRange (0.0, 100.0, 1.0);
    amountSlider.setTextValueSuffix (" %");
    amountSlider.setColour (juce::Slider::trackColourId, juce::Colour (amountTrackColour).withAlpha (amountTrackAlpha));
    amountSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (amountTextColour));
    // No notification here, so setting the starting value does not run onValueChange and write it
    // straight back.
    amountSlider.setValue (processor.getRandomAmount() * 100.0, juce::dontSendNotification);
    amountSlider.onValueChange = [this] { processor.setRandomAmount (static_cast<float> (amountSlider.getValue() * 0.01)); };

    addAndMakeVisible (undoButton);
    addAndMakeVisible (redoButton);
    addAndMakeVisible (randomButton);
    addAndMakeVisible (amountSlider);

    processor.addChangeListener (this);
    startTimer (refreshIntervalMs);
    refresh();
}

RandomBar::~RandomBar()
{
    // The timer is stopped and the listener removed first, so no refresh arrives while the bar is
    // being destroyed.
    stopTimer();
    processor.removeChangeListener (this);
}

void RandomBar::refresh()
{
    undoButton.setEnabled (processor.canUndo());
    redoButton.setEnabled (processor.canRedo());

    const auto amount = processor.getRandomAmount();
    amountSlider.setValue (amount * 100.0, juce::dontSendNotification);

    // Typed text stays until the edit ends.
    if (layoutMode && ! amountLabel.isBeingEdited())
        amountLabel.setText (amountLabelText (amount), juce::dontSendNotification);
}

void RandomBar::useLayout()
{
    layoutMode = true;
    amountSlider.setVisible (false);

    // Editing starts on double-click only, and losing focus keeps the typed text instead of
    // discarding it.
    amountLabel.setEditable (false, true, false);
    amountLabel.setJustificationType (juce::Justification::centred);
    amountLabel.setBorderSize ({});
    // A committed edit goes to the processor. The next refresh then rewrites the label as a
    // rounded percentage, so typing "33.6" shows as "34 %".
    amountLabel.onTextChange = [this] { parseAmountText(); };
    qm::setHelp (amountLabel, "Random amount", juce::CharPointer_UTF8 ("Double-click to set how far Random can move each control (0\xe2\x80\x93"
                                                                       "100 %)"));

    addAndMakeVisible (amountLabel);
    // refresh fills the new label at once, and resized gives it bounds in the compact slots.
    refresh();
    resized();
}

void RandomBar::parseAmountText()
{
    processor.setRandomAmount (amountFromText (amountLabel.getText()));
}

void RandomBar::resized()
{
    const int w = getWidth(), h = getHeight();
    const auto slots = layoutMode ? compactRandomBar (w, h) : plainRandomBar (w, h);

    undoButton.setBounds (slots.undo);
    redoButton.setBounds (slots.redo);
    randomButton.setBounds (slots.random);

    if (layoutMode)
    {
        amountLabel.setFont (amountLabelFont (h));
        amountLabel.setBounds (slots.amount);
    }
    else
    {
        amountSlider.setBounds (slots.amount);
    }
}
} // namespace ambient
