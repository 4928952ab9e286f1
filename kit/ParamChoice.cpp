/*
 * Builds a labelled combo box for a choice parameter and ties it to the parameter through a
 * ComboBoxParameterAttachment, which keeps box and parameter in step both ways. The box is filled
 * with the parameter's value strings before the attachment is made, so the items match the choices
 * in order. resized then stacks the label over the box.
 */
#include "kit/ParamChoice.h"

#include "kit/HelpBar.h"
#include "kit/HelpText.h"
#include "kit/Palette.h"
#include "kit/ParamButton.h"
#include "kit/Typefaces.h"

namespace ambient
{
namespace
{
const auto labelColour = qm::Palette::colour (14);
} // namespace

ParamChoice::ParamChoice (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr)
    {
        jassertfalse; // a layout naming a parameter this processor lacks: show the id, do nothing
    }
    else
    {
        // Item ids start at 1 because a ComboBox treats id 0 as nothing selected.
        comboBox.addItemList (parameter->getAllValueStrings(), 1);
        attachment = std::make_unique<juce::ComboBoxParameterAttachment> (*parameter, comboBox, nullptr);
    }

    const auto name = parameter != nullptr ? parameter->getName (maxParameterNameLength)
                                           : parameterId.substring (0, maxParameterNameLength);
    label.setText (name, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, labelColour);
    comboBox.setJustificationType (juce::Justification::centred);

    qm::setHelp (*this, label.getText(), parameter != nullptr ? qm::lookupHelpText (helpProductName, parameterId) : juce::String());

    addAndMakeVisible (label);
    addAndMakeVisible (comboBox);

    // Disabling the whole control also disables the label and the empty box, since a child counts
    // as disabled when its parent is.
    if (parameter == nullptr)
    {
        setName (parameterId);
        setEnabled (false);
    }
}

ParamChoice::~ParamChoice()
{
    attachment.reset(); // before the box it is attached to
}

void ParamChoice::resized()
{
    const auto height = getHeight();
    // At 60 px high, lh is 20 and the label takes 20. The box gets min(32, 40) = 32 and sits at y
    // = 24. At 10 px high the label gets all 10 and the box 0.
    const auto lh = juce::jlimit (12, 20, height / 3);
    const auto labelHeight = juce::jmin (height, lh);

    label.setFont (qm::makeFont (qm::bodyTypeface(), 0.85f * static_cast<float> (lh), juce::Font::plain));
    label.setBounds (0, 0, getWidth(), labelHeight);

    const auto rest = height - labelHeight;
    const auto boxHeight = juce::jmin (static_cast<int> (1.6 * lh), rest);
    comboBox.setBounds (0, labelHeight + (rest - boxHeight) / 2, getWidth(), boxHeight);
}
} // namespace ambient
