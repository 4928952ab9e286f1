#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quillane
{
/** The instrument's 21 parameters in layout order; the order is the parameter index that the
    effective-value cache, the vary engine and the settings reader rely on. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

static constexpr int numParameters = 21;

/** Parameter ids in layout order. */
extern const char* const parameterIds[numParameters];
} // namespace quillane
