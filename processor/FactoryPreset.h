#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/** One plain parameter value of a factory preset (a choice parameter's value is its index). */
struct PresetValue
{
    juce::String id;
    float value = 0.0f;
};

/** A factory preset: a name and the plain values it sets, in the order written. Every
    parameter it does not list takes its default when the preset is applied. */
struct FactoryPreset
{
    juce::String name;
    std::vector<PresetValue> values;
};
