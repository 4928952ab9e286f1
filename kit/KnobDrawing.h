#pragma once

#include "kit/KnobState.h"

namespace qm
{
/** Paints one rotary knob into `bounds` from its state: end ticks, the default dot, the well and
    its shadow, the track, the value arc with its glow, the vary band with its live marker, the
    modulation arc, the body, the pointer and the focus ring. Every length is a multiple of one
    unit, u = min(width, height) / 60, so the picture is the same at any size; the size class only
    snaps the thinnest lines to device pixels and picks the default arc colour and glow. Knobs of
    3 px or less draw nothing. Message thread; keeps nothing between calls. */
void drawKnob (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state, int sizeClass);
} // namespace qm
