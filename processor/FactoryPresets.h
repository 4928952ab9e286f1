#pragma once

#include "processor/FactoryPreset.h"

#include <initializer_list>
#include <utility>

namespace quillane
{
/** A factory row of this instrument: a preset plus the built-in wind source it plays. */
struct QuillanePreset
{
    juce::String name;
    std::vector<PresetValue> values;
    int builtinSource = 2;
};

/** A row with the given name and (parameter id, plain value) pairs in order, each value narrowed
    to float; the caller sets the built-in source. */
QuillanePreset makePreset (const juce::String& name, std::initializer_list<std::pair<const char*, double>> values);
std::vector<QuillanePreset> makeFactoryPresets();
std::vector<FactoryPreset> getFactoryPresets();
} // namespace quillane
