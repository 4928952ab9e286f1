#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qm
{
/** The kit's decorative painters. Geometry is in the context's current coordinates; `scale` (1 at
    design size) multiplies every fixed length. Each painter sets the context's colour or fill and
    font as it needs and changes the clip only inside a saved state. Message thread. */

/** The brand mark: nine wavy strokes at the left of `r`, up to 2.3 x its height wide. */
void drawWindMark (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour);

/** The brand mark followed by "TAMSOR AUDIO" in `colour`, placed in `r` by the horizontal flags of
    `justification`; the text gets whatever width the mark leaves. Returns the width used. */
float drawWordmark (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, juce::Justification justification);

/** The width drawWordmark takes at a height when the rectangle does not limit it. */
float wordmarkWidth (float height);

/** A capsule label: a faint body, border and dim text when off; a brighter body, a top highlight,
    a gloss and the colour's own text when on. */
void drawPill (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, juce::Colour colour, bool on, const juce::String& text, const juce::Font& font, float scale);

/** A section panel: soft drop shadow, dark body with a sheen, hairline outline and an amber line
    along the top. */
void drawPanel (juce::Graphics& g, juce::Rectangle<float> r, float scale);

/** The recessed well behind a live view: shaded from the top and sides, with a dark frame. */
void drawInset (juce::Graphics& g, juce::Rectangle<float> r, float scale);

/** A length rounded down to a whole unit, never thinner than one device pixel. */
float snapToPixel (juce::Graphics& g, float length);
} // namespace qm
