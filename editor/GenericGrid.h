#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ambient
{
/** The generic editor's grid: how many columns and rows a number of controls takes, the design
    size and resize limits that follow, and where each control sits at a scale. Pure arithmetic;
    any thread. */
struct GenericGrid
{
    int columns = 1, rows = 1;
    int designWidth = 900, designHeight = 102;
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

/** What a grid control is: a knob fills its cell, a button (30 units) and a choice (54 units)
    sit at the cell's middle. */
enum class GridControl
{
    knob,
    button,
    choice
};

GenericGrid genericGridFor (int numControls);

/** Control `index`'s bounds in a content area at a scale, the grid centred in the area. */
juce::Rectangle<int> genericControlBounds (juce::Rectangle<int> contentArea, float scale, int columns, int index, GridControl kind);
} // namespace ambient
