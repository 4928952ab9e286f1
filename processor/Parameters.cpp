/*
 * Builds the processor's float and choice parameters, and gives each float parameter its text
 * conversions: a skew that puts a chosen value at mid-travel, a display whose decimals follow the
 * magnitude, and a parser that turns non-numbers into 0. addFloat wires skewForCentre, valueToText
 * and textToValue into the parameter's range and attributes.
 */
#include "processor/Parameters.h"

#include <cmath>

namespace ambient
{
float skewForCentre (float minimum, float maximum, float centre)
{
    // Written as a negated test so that a NaN bound or centre also falls through to the linear
    // skew of 1.
    if (! (minimum < centre && centre < maximum))
        return 1.0f;

    // For 0 to 10 with centre 2.5 this is ln 0.5 / ln 0.25 = 0.5; the ratio lies strictly between
    // 0 and 1 here, so the skew is always positive.
    return std::log (0.5f) / std::log ((centre - minimum) / (maximum - minimum));
}

juce::String valueToText (float value, const juce::String& unit)
{
    const auto magnitude = std::abs (value);

    if (unit == "Hz" && magnitude >= 1000.0f)
        return juce::String (value / 1000.0f, 2) + " kHz";

    if (magnitude < 0.005f)
        value = 0.0f;

    // For example, 9.996 keeps 2 decimals and reads 10.00, 60 reads 60.0, and 150 reads 150.
    const int decimals = magnitude < 10.0f ? 2 : (magnitude < 100.0f ? 1 : 0);
    auto text = decimals > 0 ? juce::String (value, decimals)
                             : juce::String (juce::roundToInt (value));

    if (unit.isNotEmpty())
        text << " " << unit;

    return text;
}

float textToValue (const juce::String& text)
{
    // JUCE's parser accepts "nan" and "inf"; a host's value field must never turn those into a
    // parameter value, so a non-finite number counts as no number at all.
    const auto parsed = text.getDoubleValue();
    return std::isfinite (parsed) ? static_cast<float> (parsed) : 0.0f;
}

void addFloat (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
               const char* id,
               const char* name,
               float minimum,
               float maximum,
               float defaultValue,
               const char* unit,
               float centre)
{
    juce::NormalisableRange<float> range (minimum, maximum, 0.0f, skewForCentre (minimum, maximum, centre), false);
    const juce::String unitText (unit);

    auto attributes = juce::AudioParameterFloatAttributes()
                          .withStringFromValueFunction ([unitText] (float v, int) { return valueToText (v, unitText); })
                          .withValueFromStringFunction ([] (const juce::String& t) { return textToValue (t); });

    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue, attributes));
}

void addChoice (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                const char* id,
                const char* name,
                const juce::StringArray& choices,
                int defaultIndex)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, defaultIndex));
}
} // namespace ambient
