#include "kit/ParamButton.h"

#include "kit/HelpBar.h"
#include "kit/HelpText.h"

namespace ambient
{
ParamButton::ParamButton (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr)
    {
        // A layout naming a parameter this processor lacks: show the id, do nothing.
        jassertfalse;
        setName (parameterId);
        setButtonText (parameterId.substring (0, maxParameterNameLength));
        qm::setHelp (*this, getButtonText(), {});
        setEnabled (false);
        return;
    }

    setClickingTogglesState (true);
    setButtonText (parameter->getName (maxParameterNameLength));
    qm::setHelp (*this, getButtonText(), qm::lookupHelpText (helpProductName, parameterId));
    attachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, *this, nullptr);
}

ParamButton::~ParamButton()
{
    attachment.reset(); // before the button it is attached to
}
} // namespace ambient
