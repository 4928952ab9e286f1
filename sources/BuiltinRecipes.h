#pragma once

#include "processor/Xorshift.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace ambient::builtin
{
inline constexpr double rate = 48000.0;

/** The generator of every built-in source: 32-bit xorshift. Draws come from one state per
    source, in a fixed order, so a source depends on nothing but its index. */
struct Xorshift
{
    uint32_t state;

    uint32_t next() noexcept { return state = xorshift (state); }
    float uniform() noexcept { return unitDraw (next()); } // [0, 1)
    float bipolar() noexcept { return bipolarDraw (next()); } // [-1, 1)
};

/** Writes the recipe of source `index` (0..7) into a cleared two-channel buffer at 48 kHz. */
void renderRecipe (int index, juce::AudioBuffer<float>& buffer, Xorshift& rng);
} // namespace ambient::builtin
