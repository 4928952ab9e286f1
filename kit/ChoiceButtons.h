#pragma once

#include "kit/ParameterView.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm
{
/** A row of joined compact toggle buttons, one per label.

    Normal mode: a selector for a choice parameter. Exactly one button is lit; a click selects
    its button and, once `attach` has bound the row, writes the parameter as one gesture; the
    parameter's changes come back through the attachment. Independent mode: each button toggles
    on its own and the owner reads the clicks from `onSelect`.

    Message thread only; a parameter changed on another thread reaches the row through the
    attachment's asynchronous update. */
class ChoiceButtons : public juce::Component,
                      public layout::ParameterView
{
public:
    ChoiceButtons (const juce::StringArray& labels, bool independent);
    ~ChoiceButtons() override;

    /** Called after every click with the button's index and its toggle state after the click. */
    std::function<void (int index, bool state)> onSelect;

    /** Lights button `index` alone, sending no click or state message; an index outside the
        row turns every button off. */
    void setSelectedIndex (int index);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    /** Binds the row to a parameter: marks it for the layout (the parameter's id, and `cellId`
        or the parameter's id as its cell) and shows the parameter's current choice at once. */
    void attach (juce::RangedAudioParameter& parameter, const juce::String& cellId);
    bool isAttached() const noexcept { return attachment != nullptr; }
    bool isIndependent() const noexcept { return independent; }

    int getNumButtons() const noexcept { return static_cast<int> (buttons.size()); }
    juce::TextButton& getButton (int index) { return *buttons[static_cast<size_t> (index)]; }

    /** The selected index while attached, whatever the id; nothing while unattached. */
    std::optional<double> parameterValue (const juce::String& parameterId) const override;

    void resized() override;

private:
    void buttonClicked (int index);

    const bool independent;
    int selectedIndex = 0;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceButtons)
};
} // namespace qm
