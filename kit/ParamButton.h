#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ambient
{
/** A toggling text button bound to an on/off parameter of a processor's parameter state: its toggle
    state and the parameter follow each other (host automation included, delivered on the message
    thread). Its text and help name are the parameter's name, cut to 32 characters.

    An id the state does not hold makes an inert, disabled button named and labelled by the id,
    bound to nothing. Message thread only. */
class ParamButton : public juce::TextButton
{
public:
    ParamButton (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    ~ParamButton() override;

    std::unique_ptr<juce::ButtonParameterAttachment> attachment; // null when the id is missing

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamButton)
};

/** The longest parameter name the parameter controls show. */
inline constexpr int maxParameterNameLength = 32;

/** The product whose help texts the parameter controls and knobs look up. */
inline constexpr const char* helpProductName = "Quillane";
} // namespace ambient
