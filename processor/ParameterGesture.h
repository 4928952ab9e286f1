#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ambient
{
/** Sets a parameter to a normalised value inside a gesture of its own, so that a host records
    the change (a restored state, a dice roll) as one edit. */
inline void setWithGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}
} // namespace ambient
