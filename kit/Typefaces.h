#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qm
{
/** The typefaces compiled into the module, each made once on first request (thread-safe) and kept
    until the module unloads. Any of them is null when its bytes could not be made into a face;
    the font helpers then fall back to JUCE's default font at the requested height.

    Embedded faces are never given bold or italic flags: on Linux that makes JUCE look the name up
    among the installed fonts and drop the embedded face. Each weight is its own face instead. */
juce::Typeface::Ptr bodyTypeface(); // Archivo Regular; also the default sans-serif face
juce::Typeface::Ptr mediumTypeface(); // Archivo Medium
juce::Typeface::Ptr italicTypeface(); // Archivo Italic
juce::Typeface::Ptr monoTypeface(); // JetBrains Mono Regular

/** The typeface at the height (the style flags are ignored), or with a null typeface the default
    font at the height with the style flags. */
juce::Font makeFont (juce::Typeface::Ptr typeface, float height, int styleFlags);

/** Sora: weight 0 Light, 1 Regular, 2 Medium, 3 SemiBold (clamped). */
juce::Font brandFont (float height, int weight);

/** Sora Light at 0.74 x height, widely spaced: the maker's wordmark. */
juce::Font wordmarkFont (float height);

/** Sora SemiBold at 0.86 x height, spaced: section titles. */
juce::Font headingFont (float height);

/** Archivo Expanded SemiBold: large titles. */
juce::Font titleFont (float height);

/** JetBrains Mono Medium when `medium`, else Regular: numbers and readouts. */
juce::Font monoFont (float height, bool medium);

/** The width of a line of text in a font, kerning included: the one measure the kit uses
    wherever a text width decides a layout. */
float textWidth (const juce::Font& font, const juce::String& text);
} // namespace qm
