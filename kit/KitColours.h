#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qm
{
/** The colour with its alpha byte multiplied by `factor`, rounded and capped at 255: how the
    look-and-feels dim a control that is disabled (factor below 1) or fade a layer. */
inline juce::Colour alphaTimes (juce::Colour colour, float factor)
{
    const auto alpha = juce::jlimit (0, 255, juce::roundToInt (static_cast<float> (colour.getAlpha()) * factor));
    return colour.withAlpha (static_cast<juce::uint8> (alpha));
}

/** A vertical gradient from `top` at y1 to `bottom` at y2. */
inline juce::ColourGradient verticalGradient (juce::Colour top, float y1, juce::Colour bottom, float y2)
{
    return { top, 0.0f, y1, bottom, 0.0f, y2, false };
}
} // namespace qm
