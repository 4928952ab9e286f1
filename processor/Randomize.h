#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ambient
{
/** Moves one parameter at random by up to `amount` (0 to 1): a choice is re-drawn with
    probability `amount`, a switch flips with probability `amount` / 2, anything else moves
    uniformly within +- `amount` of its normalised range, clamped at the ends. Takes one
    nextFloat from `random`, and one nextInt more for a choice that is re-drawn. Sets go out
    as a host gesture. Message thread. */
void randomizeParameter (juce::RangedAudioParameter& parameter, float amount, juce::Random& random);
} // namespace ambient
