#pragma once

#include "processor/FactoryPreset.h"

namespace quillane
{
/** A factory row of this instrument: a preset plus the built-in wind source it plays. */
struct QuillanePreset
{
    juce::String name;
    std::vector<PresetValue> values;
    int builtinSource = 2;
};

std::vector<QuillanePreset> makeFactoryPresets();
std::vector<FactoryPreset> getFactoryPresets();
} // namespace quillane
