#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ambient
{
/** A choice parameter of a processor's parameter state as a combo box of its choices under a label
    with its name (cut to 32 characters). Picking an item sets the parameter; host changes move the
    box, delivered on the message thread.

    An id the state does not hold makes an inert, disabled control labelled by the id, with an
    empty box bound to nothing. Message thread only. */
class ParamChoice : public juce::Component
{
public:
    ParamChoice (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    ~ParamChoice() override;

    /** The label along the top, a third of the height within 12 to 20; the box under it, 1.6 label
        heights high at most, centred in the rest. */
    void resized() override;

    juce::ComboBox comboBox;
    juce::Label label;
    std::unique_ptr<juce::ComboBoxParameterAttachment> attachment; // last: destroyed first

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamChoice)
};
} // namespace ambient
