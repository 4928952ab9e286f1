// Where the preset bar's and the random bar's children go, in both arrangements, from roomy bars
// down to bars too narrow for every piece.
#include "editor/BarArrangement.h"

#include "EditorTestSupport.h"

namespace
{
using R = juce::Rectangle<int>;
} // namespace

// At width 300 the save button takes the right 22 pixels. After a 7-pixel gap come next and prev,
// 14 pixels each. After a 5-pixel gap the name gets the 238 left. As the bar narrows, the name
// shrinks to 0 first, then prev, then next, and last the save button.
TEST (PresetBarArrangement, PlainFillsFromTheRightAndSqueezesTheNameFirst)
{
    struct Case
    {
        int w, h;
        R prev, next, save, name;
    };

    const Case cases[] {
        { 300, 22, { 243, 0, 14, 22 }, { 257, 0, 14, 22 }, { 278, 0, 22, 22 }, { 0, 0, 238, 22 } },
        { 60, 22, { 3, 0, 14, 22 }, { 17, 0, 14, 22 }, { 38, 0, 22, 22 }, { 0, 0, 0, 22 } },
        { 30, 22, { 0, 0, 0, 22 }, { 0, 0, 1, 22 }, { 8, 0, 22, 22 }, { 0, 0, 0, 22 } },
        { 10, 22, { 0, 0, 0, 22 }, { 0, 0, 0, 22 }, { 0, 0, 10, 22 }, { 0, 0, 0, 22 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.w);
        const auto slots = ambient::plainPresetBar (c.w, c.h);
        EXPECT_EQ (slots.prev, c.prev);
        EXPECT_EQ (slots.next, c.next);
        EXPECT_EQ (slots.save, c.save);
        EXPECT_EQ (slots.name, c.name);
    }
}

// The group of prev, name, next, a gap and save is centred. At width 244 it is 22 + 100 + 22 + 5 +
// 22 = 171 pixels, so it starts at (244 - 171) / 2 = 36. When the group does not fit, the name
// shrinks first (to 29 at width 100). At height 33 the gap is 8.
TEST (PresetBarArrangement, CompactCentresTheGroupAroundTheNamesWidth)
{
    struct Case
    {
        int w, h, nameWidth;
        R prev, next, save, name;
    };

    const Case cases[] {
        { 244, 22, 100, { 36, 0, 22, 22 }, { 158, 0, 22, 22 }, { 185, 0, 22, 22 }, { 58, 0, 100, 22 } },
        { 100, 22, 100, { 0, 0, 22, 22 }, { 51, 0, 22, 22 }, { 78, 0, 22, 22 }, { 22, 0, 29, 22 } },
        { 40, 22, 100, { 0, 0, 22, 22 }, { 22, 0, 0, 22 }, { 22, 0, 18, 22 }, { 22, 0, 0, 22 } },
        { 366, 33, 150, { 54, 0, 33, 33 }, { 237, 0, 33, 33 }, { 278, 0, 33, 33 }, { 87, 0, 150, 33 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.w);
        const auto slots = ambient::compactPresetBar (c.w, c.h, c.nameWidth);
        EXPECT_EQ (slots.prev, c.prev);
        EXPECT_EQ (slots.next, c.next);
        EXPECT_EQ (slots.save, c.save);
        EXPECT_EQ (slots.name, c.name);
    }
}

// These checks are only relative: the width grows with the text and with the bar height, and no
// exact pixel values are fixed.
TEST (PresetBarArrangement, CompactNameWidthFollowsTheText)
{
    const int shortName = ambient::compactNameWidth ("Init", 22);
    const int longName = ambient::compactNameWidth ("Init with a much longer name", 22);
    EXPECT_GT (shortName, 16);
    EXPECT_GT (longName, shortName + 60);
    // Twice the bar height: about twice the width (each is rounded on its own).
    EXPECT_NEAR (ambient::compactNameWidth ("Init", 44), 2 * shortName, 2);
}

// At height 22, undo and redo are each a 22-pixel square at the left. Then come an 11-pixel gap,
// the random button three heights wide (66) and, after 7 more pixels, the amount with the rest
// (102 at width 230). The amount is squeezed out before the random button.
TEST (RandomBarArrangement, PlainRunsLeftToRight)
{
    struct Case
    {
        int w, h;
        R undo, redo, random, amount;
    };

    const Case cases[] {
        { 230, 22, { 0, 0, 22, 22 }, { 22, 0, 22, 22 }, { 55, 0, 66, 22 }, { 128, 0, 102, 22 } },
        { 100, 22, { 0, 0, 22, 22 }, { 22, 0, 22, 22 }, { 55, 0, 45, 22 }, { 100, 0, 0, 22 } },
        // No wider than two heights: everything goes to the history buttons, undo first.
        { 44, 22, { 0, 0, 22, 22 }, { 22, 0, 22, 22 }, { 44, 0, 0, 22 }, { 44, 0, 0, 22 } },
        { 30, 22, { 0, 0, 22, 22 }, { 22, 0, 8, 22 }, { 30, 0, 0, 22 }, { 30, 0, 0, 22 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.w);
        const auto slots = ambient::plainRandomBar (c.w, c.h);
        EXPECT_EQ (slots.undo, c.undo);
        EXPECT_EQ (slots.redo, c.redo);
        EXPECT_EQ (slots.random, c.random);
        EXPECT_EQ (slots.amount, c.amount);
    }
}

// The label keeps a fixed width at the right (36 at height 22, 54 at height 33). The random button
// fills the space between the two 3-unit gaps. At width 50 the random button is gone, and the
// label keeps the 6 pixels after the history buttons.
TEST (RandomBarArrangement, CompactPutsTheLabelAtTheRightInRoundedUnits)
{
    struct Case
    {
        int w, h;
        R undo, redo, random, amount;
    };

    const Case cases[] {
        { 156, 22, { 0, 0, 22, 22 }, { 22, 0, 22, 22 }, { 47, 0, 70, 22 }, { 120, 0, 36, 22 } },
        // Scale 1.5: the 3-unit gap is 4.5 pixels, which rounds to the even 4.
        { 234, 33, { 0, 0, 33, 33 }, { 33, 0, 33, 33 }, { 70, 0, 106, 33 }, { 180, 0, 54, 33 } },
        { 50, 22, { 0, 0, 22, 22 }, { 22, 0, 22, 22 }, { 47, 0, 0, 22 }, { 44, 0, 6, 22 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.w);
        const auto slots = ambient::compactRandomBar (c.w, c.h);
        EXPECT_EQ (slots.undo, c.undo);
        EXPECT_EQ (slots.redo, c.redo);
        EXPECT_EQ (slots.random, c.random);
        EXPECT_EQ (slots.amount, c.amount);
    }
}
