#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ambient
{
/** Where the children of the preset bar and the random bar go, in the bar's own pixels. Every
    child is as tall as the bar, at y 0; each piece takes at most what is left, so a narrow bar
    squeezes its last piece first. Pure integer arithmetic; any thread. */
struct PresetBarSlots
{
    juce::Rectangle<int> prev, next, save, name;
};

struct RandomBarSlots
{
    juce::Rectangle<int> undo, redo, random, amount; // amount: the slider, or the compact label
};

/** Filled from the right: save (a square), a gap, next, prev, a gap, and the name at the left. */
PresetBarSlots plainPresetBar (int width, int height);

/** [prev][name][next][gap][save] centred as a group; the name as wide as its text needs
    (nameWidth pixels, see compactNameWidth) when the bar has room. */
PresetBarSlots compactPresetBar (int width, int height, int nameWidth);

/** The width the compact arrangement gives a preset name: its text in the name button's font
    at height 12.5 x h / 22, plus 16 x h / 22, rounded. */
int compactNameWidth (const juce::String& name, int barHeight);

/** The name button's font at a button height: Archivo Medium at 12.5 / 22 of the height in the
    compact arrangement, else min(0.56 h, 13.5) x max(h / 26, 1). */
juce::Font presetNameFont (int buttonHeight, bool layoutMode);

/** Left to right: undo, redo, a gap, "Random" (up to 3 h), a gap, the amount slider. */
RandomBarSlots plainRandomBar (int width, int height);

/** Undo and redo at the left, the amount label (36 units) at the right edge, "Random" between
    them with 3-unit gaps; units of h / 22 pixels, rounded. */
RandomBarSlots compactRandomBar (int width, int height);

/** The compact amount label's font: Archivo Regular at 12 / 22 of the bar height. */
juce::Font amountLabelFont (int barHeight);
} // namespace ambient
