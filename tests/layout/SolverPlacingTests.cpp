// How bands, stacks, sections and rows share their room: fixture tables of small descriptions.
#include "LayoutFixtures.h"

#include "kit/Typefaces.h"

namespace
{
using namespace layouttest;

// A horizontal extent (x and width) used to state each expected section in a band case.
struct Span
{
    float x, w;
};

// A band with no children measures 0 by 0, as the measure test shows. With flexible set, it shares
// slack while having no width of its own.
LayoutNode emptyBand (bool flexible)
{
    LayoutNode node (std::vector<LayoutNode> {});
    node.flexible = flexible;
    return node;
}

struct BandCase
{
    const char* name;
    std::function<LayoutNode()> band;
    float areaWidth;
    std::vector<std::pair<const char*, Span>> sections;
};

// Section widths: smallSection with 1, 2, 3 knobs is 88, 152, 216 wide.
TEST (BandSharing, SlackGoesByWidthToTheSharingChildren)
{
    // Bands put 8 units between children. In the first case, 278 - (88 + 152 + 8) leaves 30 of
    // slack, shared 88:152: "a" gets 11 for 99, and "b" gets the remaining 19 for 171. With 185,
    // the slack of 1 gives "a" 0.5, which rounds to 0, so "b" takes 89.
    const BandCase cases[] {
        { "no flexible child: all share by width",
          [] { return LayoutNode ({ smallSection ("a", 1), smallSection ("b", 2) }); },
          278,
          { { "a", { 0, 99 } }, { "b", { 107, 171 } } } },
        { "a half rounds to even (0), the last takes the remainder",
          [] { return LayoutNode ({ smallSection ("a", 1), smallSection ("b", 1) }); },
          185,
          { { "a", { 0, 88 } }, { "b", { 96, 89 } } } },
        { "a half rounds to even (2), the last takes the remainder",
          [] { return LayoutNode ({ smallSection ("a", 1), smallSection ("b", 1) }); },
          187,
          { { "a", { 0, 90 } }, { "b", { 98, 89 } } } },
        { "three halves: 2.5 and 2.5 round to 2, the last gets 3.5",
          [] { return LayoutNode ({ smallSection ("a", 1), smallSection ("b", 1), smallSection ("c", 1) }); },
          287.5f,
          { { "a", { 0, 90 } }, { "b", { 98, 90 } }, { "c", { 196, 91.5f } } } },
        { "one flexible child takes all the slack",
          [] { return LayoutNode ({ smallSection ("a", 1), smallSection ("b", 2, true), smallSection ("c", 1) }); },
          374,
          { { "a", { 0, 88 } }, { "b", { 96, 182 } }, { "c", { 286, 88 } } } },
        { "two flexible children share by width",
          [] { return LayoutNode ({ smallSection ("a", 1, true), smallSection ("b", 2, true), smallSection ("c", 1) }); },
          374,
          { { "a", { 0, 99 } }, { "b", { 107, 171 } }, { "c", { 286, 88 } } } },
        { "negative slack squeezes the flexible child only",
          [] { return LayoutNode ({ smallSection ("a", 1, true), smallSection ("b", 2) }); },
          200,
          { { "a", { 0, 40 } }, { "b", { 48, 152 } } } },
        { "negative slack without a flexible child squeezes all",
          [] { return LayoutNode ({ smallSection ("a", 1), smallSection ("b", 1) }); },
          174,
          { { "a", { 0, 83 } }, { "b", { 91, 83 } } } },
        { "a flexible section one band down draws the slack through its band",
          [] { return LayoutNode ({ smallSection ("a", 1), LayoutNode ({ smallSection ("b", 1, true), smallSection ("c", 1) }) }); },
          300,
          { { "a", { 0, 88 } }, { "b", { 96, 108 } }, { "c", { 212, 88 } } } },
        { "sharing children all 0 wide: the last takes the slack, none is NaN",
          [] { return LayoutNode ({ emptyBand (true), emptyBand (true), smallSection ("a", 1) }); },
          200,
          { { "a", { 112, 88 } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto band = c.band();
        // layoutNode uses the measured sizes, so measureNode must run on the same node first.
        measureNode (band);
        Result result;
        // The band area starts at y 10 and is 150 high, which every section must take whole.
        layoutNode (result, band, { 0, 10, c.areaWidth, 150 });

        EXPECT_FALSE (hasNaN (result));
        ASSERT_EQ (result.sections.size(), c.sections.size());
        for (const auto& [id, span] : c.sections)
            EXPECT_TRUE (near (section (result, id), { span.x, 10, span.w, 150 })) << id << ": every band child is as high as the band";
    }
}

// Stacks put 8 units between children. Each child gets the slack divided by the count, rounded as
// floor (x + 0.5), and the last child takes what remains. For example, slack 5 over two gives 3
// and 2 (115 and 114), and slack -3 gives -1 and -2 (111 and 110).
TEST (StackSharing, EachChildGetsAnEqualRoundedShareAndTheLastTheRemainder)
{
    const struct
    {
        int children;
        float slack;
        std::vector<Rect> expected;
    } cases[] {
        { 2, 5, { { 0, 0, 200, 115 }, { 0, 123, 200, 114 } } }, // 2.5 -> 3 (floor(x + 0.5))
        { 3, 7, { { 0, 0, 200, 114 }, { 0, 122, 200, 114 }, { 0, 244, 200, 115 } } }, // 2.33 -> 2
        { 2, -3, { { 0, 0, 200, 111 }, { 0, 119, 200, 110 } } }, // -1.5 -> -1
        { 1, 9, { { 0, 0, 200, 121 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.children << " children, slack " << c.slack);
        std::vector<LayoutNode> children;
        for (int i = 0; i < c.children; ++i)
            children.push_back (smallSection ("s" + juce::String (i), 1));
        auto stack = stackOf (children);
        measureNode (stack);
        // A small one-knob section is 112 high and 88 wide. The stack adds heights plus 8-unit
        // gaps and takes the widest child's width, yet its children are laid out over the full
        // 200-unit area width.
        EXPECT_FLOAT_EQ (stack.measuredHeight, 112.0f * (float) c.children + 8.0f * (float) (c.children - 1));
        EXPECT_FLOAT_EQ (stack.measuredWidth, 88.0f);

        Result result;
        layoutNode (result, stack, { 0, 0, 200, stack.measuredHeight + c.slack });
        ASSERT_EQ (result.sections.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE (near (result.sections[i].bounds, c.expected[i])) << i;
    }
}

// One row scenario: the row, its available width, whether it is compact, the colour index passed
// in, and the expected cell and caption rectangles.
struct RowCase
{
    const char* name;
    LayoutRow row;
    float availableWidth;
    bool compact;
    int colour;
    std::vector<Rect> cells;
    std::vector<Rect> labels;
};

// Builds a row from its kind, item list and size class, in LayoutRow's field order.
LayoutRow rowOf (int kind, int sizeClass, std::vector<LayoutItem> items) { return { kind, std::move (items), sizeClass }; }

TEST (RowGeometry, PlacesItemsCaptionsAndAlignments)
{
    // Every row starts at x 10, y 100.
    const RowCase cases[] {
        { "large knobs are centred", knobRow (RowKind::largeKnobs, 0, { "a", "b" }), 300, false, -1, { { 48, 100, 112, 104 }, { 160, 100, 112, 104 } }, {} },
        { "negative slack moves a centred row left of its start", knobRow (RowKind::largeKnobs, 0, { "a", "b", "c" }), 300, false, -1, { { -8, 100, 112, 104 }, { 104, 100, 112, 104 }, { 216, 100, 112, 104 } }, {} },
        { "a control strip is left-aligned and stretched by span",
          rowOf (RowKind::controlStrip, 2, { { "a", 2, 5 }, { "b", 3, 5 } }),
          336,
          false,
          -1,
          { { 14, 108, 126.4f, 24 }, { 148.4f, 108, 193.6f, 24 } },
          {} },
        { "a control strip of zero spans stretches by nothing",
          rowOf (RowKind::controlStrip, 2, { { "a", 0, 5 }, { "b", 0, 0 } }),
          336,
          false,
          -1,
          { { 14, 108, -8, 24 }, { 10, 100, 0, 40 } },
          {} },
        { "item kinds: 1 is 26 high, 12 fills the cell, others are 24 high",
          rowOf (RowKind::mediumKnobs, 1, { { "a", 1, 1 }, { "b", 1, 12 }, { "c", 1, 7 } }),
          252,
          false,
          -1,
          { { 14, 132, 76, 26 }, { 94, 100, 84, 90 }, { 182, 133, 76, 24 } },
          {} },
        { "knob-aligned control with a caption in a medium row",
          rowOf (RowKind::mediumKnobs, 1, { { "a", 1, 5, "Cap", true } }),
          84,
          false,
          -1,
          { { 14, 115, 76, 24 } },
          { { 10, 101, 84, 14 } } },
        { "knob-aligned caption that would leave the row drops to the caption line",
          rowOf (RowKind::smallKnobs, 2, { { "a", 1, 5, "Cap", true } }),
          64,
          false,
          -1,
          { { 14, 108, 56, 24 } },
          { { 10, 140, 64, 14 } } },
        { "a knob-aligned kind 12 centres its whole height on the knob",
          rowOf (RowKind::mediumKnobs, 1, { { "a", 1, 12, "Cap", true } }),
          84,
          false,
          -1,
          { { 10, 82, 84, 90 } },
          { { 10, 153, 84, 14 } } },
        { "a captioned control sits at the bottom with its caption above",
          rowOf (RowKind::controlStrip, 2, { { "a", 1, 5, "Cap" } }),
          64,
          false,
          -1,
          { { 14, 116, 56, 24 } },
          { { 10, 102, 64, 14 } } },
        { "compact small rows are 60 high and carry the column colour",
          rowOf (RowKind::smallKnobs, 2, { { "a", 1, 0 }, { "b", 1, 5 } }),
          128,
          true,
          4,
          { { 10, 100, 64, 60 }, { 78, 118, 56, 24 } },
          {} },
        { "an unknown row kind is 40 high and centred; an unknown size class spans 84",
          rowOf (9, 7, { { "a", 1, 0 } }),
          100,
          false,
          -1,
          { { 18, 100, 84, 40 } },
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Result result;
        // Arguments after the row are the x and y start, the available width, compact, and the
        // colour index given to every cell.
        layoutRow (result, c.row, 10, 100, c.availableWidth, c.compact, c.colour);

        EXPECT_FALSE (hasNaN (result));
        ASSERT_EQ (result.cells.size(), c.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i)
        {
            const auto& placed = result.cells[i];
            EXPECT_TRUE (near (placed.bounds(), c.cells[i])) << placed.id;
            // Each cell keeps its item's id and order, takes the row's kind as its kind, and takes
            // the item's kind as its subtype.
            EXPECT_EQ (placed.id, c.row.items[i].id);
            EXPECT_EQ (placed.kind, c.row.kind);
            EXPECT_EQ (placed.subtype, c.row.items[i].kind);
            EXPECT_EQ (placed.colourIndex, c.colour);
        }
        ASSERT_EQ (result.labels.size(), c.labels.size());
        for (size_t i = 0; i < c.labels.size(); ++i)
        {
            EXPECT_TRUE (near (result.labels[i].bounds(), c.labels[i]));
            EXPECT_EQ (result.labels[i].text, "Cap");
        }
    }
}

// An empty section is 24 by 36: 12 units at each side, a 24-unit title band and 12 units below.
// The 48-high view adds its height, and the 40-high row adds its own: 36 + 48 + 40 = 124.
TEST (SectionLayout, HeaderViewSitsUnderTheTitleAndPushesTheRowsDown)
{
    LayoutNode node ("s", "S", { rowOf (RowKind::controlStrip, 2, { { "a", 2, 5 } }) }, "scope");
    measureNode (node);
    EXPECT_FLOAT_EQ (node.measuredWidth, 152);
    EXPECT_FLOAT_EQ (node.measuredHeight, 124);

    Result result;
    layoutNode (result, node, { 0, 0, 152, 124 });
    EXPECT_EQ (cellIds (result), (std::vector<std::string> { "scope", "a", "s$dice" }));
    // The view fills the inner width (152 - 24) directly under the title band. The row then starts
    // at 72, where its control is inset 4 and centred at 80.
    EXPECT_TRUE (near (cell (result, "scope"), { 12, 24, 128, 48 }));
    EXPECT_EQ (result.findCell ("scope")->subtype, 4);
    EXPECT_TRUE (near (cell (result, "a"), { 16, 80, 120, 24 }));
}

TEST (SectionLayout, ColumnsWithHeadersExtrasAndCompactRows)
{
    LayoutColumn first { "c1", "One", { knobRow (RowKind::smallKnobs, 2, { "p", "q" }), knobRow (RowKind::smallKnobs, 2, { "r" }) }, -1, { { "c1x", "", false, 12 }, { "c1y", "", false, 10 } }, false };
    LayoutColumn second { "c2", "Two", { knobRow (RowKind::smallKnobs, 2, { "s" }) }, 4, {}, true };
    LayoutNode node ("mix", "Mix", {});
    node.columns = { first, second };

    measureNode (node);
    // Column width is the widest column: two small knobs give 128 against 64. The section is 2 ×
    // 128 + 24 wide and adds a 20-unit header band above compact 60-high rows.
    EXPECT_FLOAT_EQ (node.columnWidth, 128);
    EXPECT_FLOAT_EQ (node.measuredWidth, 280);
    EXPECT_FLOAT_EQ (node.measuredHeight, 36 + 20 + 60 + 60) << "only the first column's rows count";

    // 10 units of slack over the first column's 2 rows: 5 per row, half above each.
    Result result;
    layoutNode (result, node, { 0, 0, 280, node.measuredHeight + 10 });
    // Rows start at 24 + 20 = 44. Each of the first column's two rows gets 5 extra units, 2.5
    // above it, putting "p" at 46.5 and "r" at 44 + 60 + 5 + 2.5. The second column's row uses the
    // same offset.
    EXPECT_EQ (cellIds (result), (std::vector<std::string> { "c1", "c1x", "c1y", "p", "q", "r", "c2", "s", "mix$dice" }));

    const struct
    {
        const char* id;
        Rect bounds;
        int kind, subtype, colour;
    } expected[] {
        { "c1", { 16, 26, 94, 16 }, 3, 7, -1 },
        { "c1x", { 112, 28, 12, 12 }, 3, 3, -1 },
        { "c1y", { 126, 29, 10, 10 }, 3, 3, -1 },
        { "p", { 12, 46.5f, 64, 60 }, 2, 0, 0 },
        { "q", { 76, 46.5f, 64, 60 }, 2, 0, 0 },
        { "r", { 44, 111.5f, 64, 60 }, 2, 0, 0 },
        { "c2", { 144, 26, 120, 16 }, 3, 7, -1 },
        { "s", { 172, 46.5f, 64, 60 }, 2, 0, 4 },
        { "mix$dice", { 250, 3, 18, 18 }, 3, 3, -1 },
    };
    for (const auto& e : expected)
    {
        const auto* c = result.findCell (e.id);
        ASSERT_NE (c, nullptr) << e.id;
        EXPECT_TRUE (near (c->bounds(), e.bounds)) << e.id;
        EXPECT_EQ (c->kind, e.kind) << e.id;
        EXPECT_EQ (c->subtype, e.subtype) << e.id;
        EXPECT_EQ (c->colourIndex, e.colour) << e.id;
    }

    ASSERT_EQ (result.columnHeaders.size(), 2u);
    const auto& h0 = result.columnHeaders[0];
    const auto& h1 = result.columnHeaders[1];
    EXPECT_EQ (h0.id, "c1");
    EXPECT_EQ (h0.label, "One");
    EXPECT_TRUE (near (h0.bounds(), { 16, 26, 94, 16 }));
    EXPECT_EQ (h0.colourIndex, 0) << "a negative colour index becomes the column's position";
    EXPECT_FALSE (h0.roundHeader);
    EXPECT_EQ (h1.colourIndex, 4);
    EXPECT_TRUE (h1.roundHeader);
    EXPECT_TRUE (near (h1.bounds(), { 144, 26, 120, 16 }));
}

TEST (SectionLayout, TitleBandDiceChoiceAndButtonsFromTheRightWithMeasuredWidths)
{
    const auto font = qm::makeFont (qm::bodyTypeface(), 10.5f, juce::Font::plain);
    const auto tw = [&] (const char* text) { return qm::textWidth (font, text); };
    // Each choice option takes its text width plus 24, so the empty middle option takes exactly
    // 24.
    const auto choiceWidth = (tw ("Soft") + 24) + 24 + (tw ("Hard") + 24); // an empty label still takes 24
    const auto lockWidth = tw ("Lock") + 14, resetWidth = tw ("Reset") + 14;
    ASSERT_GT (tw ("Reset"), 10.0f) << "the body typeface measures text";

    for (const auto dice : { true, false })
    {
        SCOPED_TRACE (dice ? "with dice" : "without dice");
        auto node = smallSection ("fx", 1);
        node.dice = dice;
        node.headerChoice = HeaderChoice { "mode", { "Soft", "", "Hard" } };
        node.headerButtons = { { "reset", "Reset" }, { "lock", "Lock", true } };
        measureNode (node);

        Result result;
        layoutNode (result, node, { 0, 0, 300, 112 });
        const auto& s = result.sections.front();

        // Items are packed right to left from 300 - 12: the dice and a 4-unit gap, then the
        // choice, then the buttons in reverse order with 3-unit gaps, so "lock", listed last, sits
        // next to the choice.
        auto r = 288.0f;
        if (dice)
        {
            r -= 18;
            EXPECT_TRUE (near (cell (result, "fx$dice"), { r, 3, 18, 18 }));
            r -= 4;
        }
        r -= choiceWidth;
        EXPECT_TRUE (near (cell (result, "mode"), { r, 3, choiceWidth, 20 }));
        r -= 3 + lockWidth;
        EXPECT_TRUE (near (cell (result, "lock"), { r, 3, lockWidth, 20 }));
        r -= 3 + resetWidth;
        EXPECT_TRUE (near (cell (result, "reset"), { r, 3, resetWidth, 20 }));

        // The choice and the toggle button both get subtype 9, the plain button 3.
        EXPECT_EQ (result.findCell ("mode")->subtype, 9);
        EXPECT_EQ (result.findCell ("lock")->subtype, 9) << "a toggle";
        EXPECT_EQ (result.findCell ("reset")->subtype, 3);

        EXPECT_EQ (s.diceId, dice ? "fx$dice" : "");
        // The members list the section's knob first, then the choice and the buttons in their
        // right-to-left placing order. The dice is not among them.
        EXPECT_EQ (strings (s.members), (std::vector<std::string> { "fx0", "mode", "lock", "reset" }));
    }
}

TEST (SectionLayout, MeasuresSectionsBandsAndStacks)
{
    const struct
    {
        const char* name;
        std::function<LayoutNode()> node;
        float width, height;
    } cases[] {
        { "a section without rows", [] { return LayoutNode ("e", "E", {}); }, 24, 36 },
        { "the widest row decides a section's width",
          [] {
              return LayoutNode ("s", "S", { knobRow (RowKind::smallKnobs, 2, { "a", "b", "c" }), knobRow (RowKind::largeKnobs, 0, { "d" }) });
          },
          24 + 192,
          36 + 76 + 104 },
        { "a band: widths and gaps add up, the tallest child sets the height",
          [] { return LayoutNode ({ smallSection ("a", 1), smallSection ("b", 2), LayoutNode ("e", "E", {}) }); },
          88 + 152 + 24 + 16,
          112 },
        { "an empty band", [] { return LayoutNode (std::vector<LayoutNode> {}); }, 0, 0 },
        { "a stack: heights and gaps add up, the widest child sets the width",
          [] { return stackOf ({ smallSection ("a", 1), smallSection ("b", 2) }); },
          152,
          232 },
        { "an unknown node type measures as a stack",
          [] {
              // Type value 7 is not one of the named node types, and it is measured the same way
              // as a stack.
              auto n = stackOf ({ smallSection ("a", 1), smallSection ("b", 2) });
              n.type = static_cast<NodeType> (7);
              return n;
          },
          152,
          232 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto node = c.node();
        measureNode (node);
        EXPECT_FLOAT_EQ (node.measuredWidth, c.width);
        EXPECT_FLOAT_EQ (node.measuredHeight, c.height);
    }
}

// hasFlexible looks through bands and stacks at every depth, and a node's own flag counts even
// without children.
TEST (SectionLayout, FlexibilityIsFoundAnywhereBelowANode)
{
    auto deep = LayoutNode ({ stackOf ({ smallSection ("a", 1), smallSection ("b", 1, true) }) });
    EXPECT_TRUE (hasFlexible (deep));
    EXPECT_FALSE (hasFlexible (LayoutNode ({ stackOf ({ smallSection ("a", 1) }) })));
    auto self = emptyBand (true);
    EXPECT_TRUE (hasFlexible (self));
}
} // namespace
