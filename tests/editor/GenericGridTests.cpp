// The generic editor's grid arithmetic: columns, rows, design size and resize limits by control
// count, and control bounds at several scales.
#include "editor/GenericGrid.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using ambient::GridControl;

namespace
{
// One expected grid for each control count: columns, rows, design size and resize limits.
struct GridRow
{
    int controls, columns, rows, width, height, minWidth, minHeight, maxWidth, maxHeight;
};

// The width stays 900 and the height grows 122 per row from 102. For example, 21 controls in 6
// columns make 4 rows, and 102 + 4 x 122 = 590. The limits are 0.6 and 2.5 times the design,
// truncated, so 590 gives 354 and 1475. Columns match the count up to 4, stay at 4 through 8
// controls, become 5 for 9 and 10, and 6 from 11 on.
constexpr GridRow gridTable[] {
    { 0, 1, 0, 900, 102, 540, 61, 2250, 255 },
    { 1, 1, 1, 900, 224, 540, 134, 2250, 560 },
    { 4, 4, 1, 900, 224, 540, 134, 2250, 560 },
    { 5, 4, 2, 900, 346, 540, 207, 2250, 865 },
    { 8, 4, 2, 900, 346, 540, 207, 2250, 865 },
    { 9, 5, 2, 900, 346, 540, 207, 2250, 865 },
    { 10, 5, 2, 900, 346, 540, 207, 2250, 865 },
    { 11, 6, 2, 900, 346, 540, 207, 2250, 865 },
    { 21, 6, 4, 900, 590, 540, 354, 2250, 1475 },
    { 70, 6, 12, 900, 1566, 540, 939, 2250, 3915 },
};
} // namespace

TEST (GenericGrid, ColumnsRowsDesignSizeAndLimitsFollowTheControlCount)
{
    for (const auto& row : gridTable)
    {
        SCOPED_TRACE (row.controls);
        const auto grid = ambient::genericGridFor (row.controls);
        EXPECT_EQ (grid.columns, row.columns);
        EXPECT_EQ (grid.rows, row.rows);
        EXPECT_EQ (grid.designWidth, row.width);
        EXPECT_EQ (grid.designHeight, row.height);
        EXPECT_EQ (grid.minWidth, row.minWidth);
        EXPECT_EQ (grid.minHeight, row.minHeight);
        EXPECT_EQ (grid.maxWidth, row.maxWidth);
        EXPECT_EQ (grid.maxHeight, row.maxHeight);
    }
}

TEST (GenericGrid, ControlsSitInCentredCellsAtEveryScale)
{
    struct Case
    {
        juce::Rectangle<int> area;
        float scale;
        int columns, index;
        GridControl kind;
        juce::Rectangle<int> expected;
    };

    // At scale 1 a cell is 104 x 122, and a control is inset 5 on each side. So a knob at index 0
    // sits at x 138 + 5 = 143, 94 wide and 112 high. Choices and buttons are centred in that
    // height: 57 + (112 - 54) / 2 = 86.
    const Case cases[] {
        // Scale 1, six columns in 900 units: the grid starts at (900 - 624) / 2 = 138.
        { { 0, 36, 900, 528 }, 1.0f, 6, 0, GridControl::knob, { 143, 57, 94, 112 } },
        { { 0, 36, 900, 528 }, 1.0f, 6, 0, GridControl::choice, { 143, 86, 94, 54 } },
        { { 0, 36, 900, 528 }, 1.0f, 6, 0, GridControl::button, { 143, 98, 94, 30 } },
        { { 0, 36, 900, 528 }, 1.0f, 6, 7, GridControl::knob, { 247, 179, 94, 112 } },
        // Scale 1.5: inset 7, cells 156 x 183.
        { { 0, 54, 1350, 792 }, 1.5f, 6, 0, GridControl::knob, { 214, 85, 142, 169 } },
        { { 0, 54, 1350, 792 }, 1.5f, 6, 7, GridControl::knob, { 370, 268, 142, 169 } },
        { { 0, 54, 1350, 792 }, 1.5f, 6, 20, GridControl::choice, { 526, 678, 142, 81 } },
        // Scale 0.6: every product truncated.
        { { 0, 21, 540, 317 }, 0.6f, 6, 1, GridControl::knob, { 148, 33, 56, 67 } },
        // A grid wider than its area starts left of it.
        { { 0, 36, 300, 528 }, 1.0f, 6, 0, GridControl::knob, { -157, 57, 94, 112 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " #" + juce::String (c.index));
        // At scale 1.5 the cells of 156 are 936 wide together and start at (1350 - 936) / 2 = 207.
        // Index 20 (row 3, column 2) therefore lands at x 214 + 2 x 156 = 526. In the 300-wide
        // area the grid starts at (300 - 624) / 2 = -162, so its first control is at -157.
        EXPECT_EQ (ambient::genericControlBounds (c.area, c.scale, c.columns, c.index, c.kind), c.expected);
    }
}
