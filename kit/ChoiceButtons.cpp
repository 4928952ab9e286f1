/*
 * Builds the joined row and, in normal mode, keeps it in step with a parameter. A click goes
 * through buttonClicked, which fixes the selection and writes the parameter. Parameter changes
 * return through the attachment's callback into setSelectedIndex, which sets toggle states without
 * notification, so no click is echoed back.
 */
#include "kit/ChoiceButtons.h"

#include "kit/ParameterBinding.h"

namespace qm
{
ChoiceButtons::ChoiceButtons (const juce::StringArray& labels, bool isIndependent)
    : independent (isIndependent)
{
    const auto count = labels.size();

    for (int i = 0; i < count; ++i)
    {
        auto button = std::make_unique<juce::TextButton> (labels[i]);
        button->setButtonText (labels[i]);
        button->setClickingTogglesState (true);
        button->getProperties().set ("qmCompactChoice", true);

        // The first button joins only on its right, the last only on its left, the middle ones on
        // both sides, and a lone button on neither.
        int edges = 0;
        if (i > 0)
            edges |= juce::Button::ConnectedOnLeft;
        if (i < count - 1)
            edges |= juce::Button::ConnectedOnRight;
        button->setConnectedEdges (edges);

        // JUCE flips the toggle state before it calls onClick.
        button->onClick = [this, i] { buttonClicked (i); };

        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }

    // Independent rows start with every button off.
    if (! independent && count > 0)
        setSelectedIndex (0);
}

ChoiceButtons::~ChoiceButtons()
{
    // The attachment goes first, so no parameter callback reaches buttons being destroyed.
    attachment.reset();
}

void ChoiceButtons::setSelectedIndex (int index)
{
    selectedIndex = index;

    for (int i = 0; i < getNumButtons(); ++i)
        buttons[static_cast<size_t> (i)]->setToggleState (i == index, juce::dontSendNotification);
}

void ChoiceButtons::attach (juce::RangedAudioParameter& parameter, const juce::String& cellId)
{
    const auto id = parameter.getParameterID();
    layout::bindParameter (*this, id, cellId.isNotEmpty() ? cellId : id);

    // The old attachment goes before the new one is built, so a second attach leaves the row
    // listening to the new parameter alone.
    attachment.reset();
    attachment = std::make_unique<juce::ParameterAttachment> (
        parameter,
        [this] (float plain) { setSelectedIndex (juce::roundToInt (plain)); },
        nullptr);
    // Without this the row would show index 0 until the parameter next changed.
    attachment->sendInitialUpdate();
}

std::optional<double> ChoiceButtons::parameterValue (const juce::String&) const
{
    if (attachment == nullptr)
        return std::nullopt;

    return static_cast<double> (selectedIndex);
}

void ChoiceButtons::resized()
{
    const auto n = getNumButtons();
    const auto w = static_cast<double> (getWidth());

    for (int i = 0; i < n; ++i)
    {
        // Each edge is rounded on its own, so widths add up to the row with no gaps: 100 px over 3
        // buttons gives edges 0, 33, 67, 100.
        const auto left = juce::roundToInt (i * w / n);
        const auto right = juce::roundToInt ((i + 1) * w / n);
        buttons[static_cast<size_t> (i)]->setBounds (left, 0, right - left, getHeight());
    }
}

void ChoiceButtons::buttonClicked (int index)
{
    if (! independent)
    {
        // A click on the lit button has just turned it off: it stays the selection.
        setSelectedIndex (index);

        // One begin-set-end gesture; none at all when the value does not change.
        if (attachment != nullptr)
            attachment->setValueAsCompleteGesture (static_cast<float> (index));
    }

    if (onSelect)
        onSelect (index, buttons[static_cast<size_t> (index)]->getToggleState());
}
} // namespace qm
