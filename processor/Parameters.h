#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ambient
{
/** Builders for the parameter layout, and the value/text conversions every continuous
    parameter carries. Used once per processor, before the parameter state exists. */

/** Appends a continuous parameter. `centre` is the plain value at the middle of the travel;
    any value outside the open interval (minimum, maximum) gives a linear range. */
void addFloat (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
               const char* id,
               const char* name,
               float minimum,
               float maximum,
               float defaultValue,
               const char* unit,
               float centre);

/** Appends a choice parameter whose plain value is the choice index. */
void addChoice (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                const char* id,
                const char* name,
                const juce::StringArray& choices,
                int defaultIndex);

/** ln(0.5) / ln((centre - min) / (max - min)) in single precision, or 1 when the centre is not
    strictly inside the range. */
float skewForCentre (float minimum, float maximum, float centre);

/** "8.00 s", "60.0 %", "100 %", "1.50 kHz": decimals by magnitude, chosen before rounding. */
juce::String valueToText (float value, const juce::String& unit);

/** The leading number of the text (0 when there is none, or when it is not finite). */
float textToValue (const juce::String& text);
} // namespace ambient
