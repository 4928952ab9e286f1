/*
 * Turns a control count into a grid shape and a design size, then places each control in its cell
 * at a given scale. genericGridFor and genericControlBounds share the cell constants, so the
 * design size and the positions of the controls agree.
 */
#include "editor/GenericGrid.h"

#include "editor/EditorMetrics.h"

namespace ambient
{
namespace
{
constexpr float cellWidth = 104.0f; // design units
constexpr float cellHeight = 122.0f; // design units
constexpr float cellInset = 5.0f;
constexpr float gridTop = 16.0f; // below the content area's top
constexpr float buttonHeight = 30.0f;
constexpr float choiceHeight = 54.0f;
constexpr int minimumDesignWidth = 900;
constexpr int designMargin = 44;
constexpr int designFrame = 102; // header, help bar and the grid's margins
} // namespace

GenericGrid genericGridFor (int n)
{
    GenericGrid grid;
    // Examples: 0 or 1 controls give 1 column, 9 give 5 columns, and 12 give 6. With 0 controls
    // there are 0 rows and a design height of 102.
    grid.columns = n > 10 ? 6 : n > 8 ? 5
                            : n > 4   ? 4
                                      : juce::jmax (n, 1);
    grid.rows = (n + grid.columns - 1) / grid.columns;
    // With at most 6 columns the grid needs at most 668 units, so the 900-unit minimum always sets
    // the width.
    grid.designWidth = juce::jmax (minimumDesignWidth, static_cast<int> (cellWidth) * grid.columns + designMargin);
    grid.designHeight = static_cast<int> (cellHeight) * grid.rows + designFrame;

    const auto w = static_cast<double> (grid.designWidth), h = static_cast<double> (grid.designHeight);
    // The limits are truncated: 900 x 346 gives a minimum of 540 x 207 and a maximum of 2250 x
    // 865.
    grid.minWidth = static_cast<int> (minimumScale * w);
    grid.minHeight = static_cast<int> (minimumScale * h);
    grid.maxWidth = static_cast<int> (maximumScale * w);
    grid.maxHeight = static_cast<int> (maximumScale * h);
    return grid;
}

juce::Rectangle<int> genericControlBounds (juce::Rectangle<int> area, float s, int columns, int index, GridControl kind)
{
    // This guards the division and the modulo below against a column count of 0.
    columns = juce::jmax (columns, 1);
    const float cw = cellWidth * s, ch = cellHeight * s;
    const int inset = truncated (cellInset * s);

    // Centred also when the grid is wider than the area (left may then be negative).
    const float left = static_cast<float> (area.getX()) + (static_cast<float> (area.getWidth()) - static_cast<float> (columns) * cw) * 0.5f;
    const float top = static_cast<float> (area.getY()) + gridTop * s;

    // The whole cell is truncated before both insets are taken off. At scale 1 this gives 104 - 10
    // = 94 wide and 122 - 10 = 112 high.
    const int width = juce::jmax (truncated (cellWidth * s) - 2 * inset, 0);
    const int fullHeight = juce::jmax (truncated (cellHeight * s) - 2 * inset, 0);

    const int column = index % columns, row = index / columns;
    const int x = truncated (left + static_cast<float> (column) * cw) + inset;
    int y = truncated (top + static_cast<float> (row) * ch) + inset;

    int height = fullHeight;
    if (kind != GridControl::knob)
    {
        height = truncated ((kind == GridControl::button ? buttonHeight : choiceHeight) * s);
        // The row is centred vertically in the cell. At scale 1 a button is 30 high and moves down
        // (112 - 30) / 2 = 41.
        y += (fullHeight - height) / 2;
    }

    return { x, y, width, height };
}
} // namespace ambient
