// The editor's design size, where the rounding slack goes, the strips at the top and the
// solver's warnings.
#include "LayoutFixtures.h"

#include "layout/SolverGeometry.h"

namespace
{
using namespace layouttest;

/** A section of `knobs` large knobs in one row: 24 + 112 x knobs wide, 140 high. */
LayoutNode largeSection (const juce::String& id, int knobs)
{
    // Each knob is named from the section id and its index, so largeSection ("a", 6) holds knobs
    // "a0" to "a5" and is 24 + 6 x 112 = 696 wide, the section width the first size case expects.
    LayoutRow row { RowKind::largeKnobs, {}, 0 };
    for (int i = 0; i < knobs; ++i)
        row.items.push_back ({ id + juce::String (i) });
    return LayoutNode (id, id, { row });
}

// One row of the size table: a function building the spec, the expected editor width and height,
// the bounds of the first section, and optionally one strip cell with its bounds.
struct SizeCase
{
    const char* name;
    // A function rather than a spec value, so each case builds its own spec only when the loop
    // runs it.
    std::function<LayoutSpec()> spec;
    int width, height;
    Rect firstSection;
    // When null, the loop skips the strip check and `strip` is left empty.
    const char* stripId; // a strip cell to check, or null
    Rect strip;
};

TEST (SolverSize, WidthHeightAndRoundingSlackTable)
{
    // Read together, the cases put 38 below the last band and 8 between stacked parts. The first
    // case's natural height is 48 + 140 + 38 = 226, which rounds up to 232, so its section gets
    // 146. With a 100 workspace, 48 + 100 + 8 + 140 + 38 = 334 rounds up to 336, and the strip
    // grows to 102 instead. The narrow case gives 48 + 112 + 38 = 198, which rounds up to 200, for
    // 114. With two bands, 346 rounds up to 352.
    const SizeCase cases[] {
        { "no strips: the first band takes the rounding slack",
          [] {
              LayoutSpec s;
              s.bands = { LayoutNode ({ largeSection ("a", 6) }) };
              return s;
          },
          720,
          232,
          { 12, 48, 696, 146 },
          nullptr,
          {} },
        { "a workspace strip takes the rounding slack instead",
          [] {
              LayoutSpec s;
              s.bands = { LayoutNode ({ largeSection ("a", 6) }) };
              s.workspaceHeight = 100;
              return s;
          },
          720,
          336,
          { 12, 158, 696, 140 },
          "$work",
          { 12, 48, 696, 102 } },
        { "a wide source bar sets the width and pushes the bands down",
          [] {
              LayoutSpec s;
              s.bands = { LayoutNode ({ largeSection ("a", 6) }) };
              s.sourceBarWidth = 800;
              return s;
          },
          824,
          280,
          { 12, 96, 800, 146 },
          "$source",
          { 12, 48, 800, 40 } },
        { "the header estimate wins over a narrow band",
          [] {
              LayoutSpec s;
              s.bands = { LayoutNode ({ smallSection ("a", 1) }) };
              return s;
          },
          224,
          200,
          { 12, 48, 200, 114 },
          nullptr,
          {} },
        { "only the first of two bands takes the slack",
          [] {
              LayoutSpec s;
              s.bands = { LayoutNode ({ largeSection ("a", 6) }), LayoutNode ({ smallSection ("b", 2) }) };
              return s;
          },
          720,
          352,
          { 12, 48, 696, 146 },
          nullptr,
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = computeLayout (c.spec());
        EXPECT_EQ (result.width, c.width);
        EXPECT_EQ (result.height, c.height);
        // Beyond the exact values, each case must land on a multiple of 8 in both directions.
        EXPECT_EQ (result.width % 8, 0);
        EXPECT_EQ (result.height % 8, 0);
        // An ASSERT ends the whole test function, not just this iteration, so later cases and the
        // check after the loop would not run.
        ASSERT_FALSE (result.sections.empty());
        EXPECT_TRUE (near (result.sections.front().bounds, c.firstSection));
        if (c.stripId != nullptr)
        {
            EXPECT_TRUE (near (cell (result, c.stripId), c.strip));
        }
    }

    // The second band of the last case keeps its natural height, below the first.
    LayoutSpec s;
    s.bands = { LayoutNode ({ largeSection ("a", 6) }), LayoutNode ({ smallSection ("b", 2) }) };
    // 202 = 48 + 146 for the first band, stretched by the slack, + 8 between bands.
    EXPECT_TRUE (near (section (computeLayout (s), "b"), { 12, 202, 696, 112 }));
}

TEST (SolverSize, SourceItemsShareTheRestSkipGapsAndSitShort)
{
    LayoutSpec spec;
    spec.sourceItems = {
        { "fixed", "A", 3, 30, 0 },
        { "gap", "", 11, 10, 0 }, // takes width, gets no cell
        { "wide", "B", 1, 0, 500 }, // shares the rest; its minimum only widens the bar
        { "short", "C", 7, 40, 0 }, // 16 high
        { "narrow", "D", 8, 0, 1 }, // shares as much as "wide", however small its minimum
    };
    const auto result = computeLayout (spec);

    // Minimum: 16 + 4 x 4 gaps + 30 + 10 + 500 + 40 + 1 = 613, + 24 margins = 637, up to 640.
    EXPECT_EQ (result.width, 640);
    EXPECT_EQ (result.height, 136);
    // The "gap" item has an empty label and produces no cell; the remaining cells follow the spec
    // order, after the bar itself.
    EXPECT_EQ (cellIds (result), (std::vector<std::string> { "$source", "fixed", "wide", "short", "narrow" }));

    // Shared: (640 - 24 - 16 - (16 + 30 + 10 + 40)) / 2 = 252 each.
    EXPECT_TRUE (near (cell (result, "$source"), { 12, 48, 616, 40 }));
    // The items start 8 inside the bar on each side, so "fixed" starts at x 20, y 56 and is 40 -
    // 16 = 24 high.
    EXPECT_TRUE (near (cell (result, "fixed"), { 20, 56, 30, 24 }));
    // x 68 = 20 + 30 + 4 + 10 for the gap item + 4: items sit 4 apart, and the gap item uses its
    // width like any other.
    EXPECT_TRUE (near (cell (result, "wide"), { 68, 56, 252, 24 }));
    // "short" is 16 high, centred in the 24 row: 56 + (24 - 16) / 2 = 60.
    EXPECT_TRUE (near (cell (result, "short"), { 324, 60, 40, 16 }));
    EXPECT_TRUE (near (cell (result, "narrow"), { 368, 56, 252, 24 }));
    // The subtype comes from each item's third field, 1 and 7 in the spec.
    EXPECT_EQ (result.findCell ("wide")->subtype, 1);
    EXPECT_EQ (result.findCell ("short")->subtype, 7);
}

TEST (SolverSize, WorkspacePartsSquaresSharesAndSplitCells)
{
    LayoutSpec spec;
    spec.workspaceHeight = 102; // E = 86 + 110 = 196, H = 200: the strip grows by 4 to 106
    spec.workParts = { { "scope", 0, false, 3 }, { "square", 0, true, 0 }, { "fixed", 40, false, 0 } };
    const auto result = computeLayout (spec);

    ASSERT_EQ (result.width, 224);
    ASSERT_EQ (result.height, 200);
    EXPECT_EQ (cellIds (result),
               (std::vector<std::string> { "$work", "scope", "scope/0", "scope/1", "scope/2", "square", "fixed" }));

    // Shared width: 200 - (2 gaps of 8 + 106 square + 40 fixed) = 38. Split cells: (106 - 8) / 3 high.
    const auto c = 98.0f / 3.0f;
    EXPECT_TRUE (near (cell (result, "$work"), { 12, 48, 200, 106 }));
    // The split cells sit 4 apart and fill the part exactly: 48 + 3c + 2 x 4 ends at 154, the
    // strip's bottom.
    EXPECT_TRUE (near (cell (result, "scope"), { 12, 48, 38, 106 }));
    EXPECT_TRUE (near (cell (result, "scope/0"), { 12, 48, 38, c }));
    EXPECT_TRUE (near (cell (result, "scope/1"), { 12, 48 + c + 4, 38, c }));
    EXPECT_TRUE (near (cell (result, "scope/2"), { 12, 48 + 2 * (c + 4), 38, c }));
    // The square part takes the strip's height, 106, as its width; the parts sit 8 apart: 12 + 38
    // + 8 = 58, and 58 + 106 + 8 = 172.
    EXPECT_TRUE (near (cell (result, "square"), { 58, 48, 106, 106 }));
    EXPECT_TRUE (near (cell (result, "fixed"), { 172, 48, 40, 106 }));
    // Here the square and fixed parts fit within 200, so the workspace warning seen in the next
    // test does not appear.
    EXPECT_TRUE (result.warnings.isEmpty());
}

TEST (SolverWarnings, AllThreeInTheirOrderWithTheirTexts)
{
    // Band 1: "tall" is 244 high, "short" 112: unbalanced, and "short" gets 132 units of slack.
    // Band 2: 124 and 76 differ by exactly 48, which is still balanced and no slack warning.
    LayoutNode tall ("tall", "Tall", { knobRow (RowKind::largeKnobs, 0, { "t1" }), knobRow (RowKind::largeKnobs, 0, { "t2" }) });
    LayoutNode viewed ("viewed", "Viewed", { knobRow (RowKind::controlStrip, 2, { "v1" }) }, "scope");
    LayoutNode strip ("strip", "Strip", { knobRow (RowKind::controlStrip, 2, { "s1" }) });

    LayoutSpec spec;
    spec.bands = { LayoutNode ({ tall, smallSection ("short", 1) }), LayoutNode ({ viewed, strip }) };
    spec.workspaceHeight = 40;
    // A fixed part of 500 is wider than this editor can be, which produces the workspace warning
    // while the layout is still computed.
    spec.workParts = { { "view", 500, false, 0 } };
    const auto result = computeLayout (spec);

    // Band balance comes first, then the workspace, then per-section slack, whatever order the
    // bands are declared in.
    EXPECT_EQ (strings (result.warnings), (std::vector<std::string> { "Unbalanced band: short 112 of 244", "Workspace narrower than its fixed parts", "short: vertical slack >48" }));
    // Placed anyway.
    EXPECT_TRUE (near (section (result, "short"), { 156, 98, 88, 244 }));
}

TEST (SolverWarnings, SectionSlackEdge)
{
    const struct
    {
        float slack;
        bool warns;
    } cases[] { { 0, false }, { 48, false }, { 48.01f, false }, { 48.5f, true }, { 49, true }, { -20, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slack);
        auto node = smallSection ("s", 1);
        // Measured first, so the node's natural 112 height is known when layoutNode places it on
        // its own.
        measureNode (node);
        Result result;
        // The box is the section's natural size plus `c.slack` in height, so the slack equals the
        // case value.
        layoutNode (result, node, { 0, 0, 88, 112 + c.slack });
        EXPECT_EQ (strings (result.warnings),
                   c.warns ? std::vector<std::string> { "s: vertical slack >48" } : std::vector<std::string> {});
    }
}

TEST (SolverWarnings, NumbersInGeneralFormatWithSixSignificantDigits)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] {
        { 216, "216" },
        { 180.5, "180.5" },
        { 0, "0" },
        { -3.25, "-3.25" },
        { 100.333336f, "100.333" },
        { 123456.7, "123457" },
        { 1234567, "1.23457e+06" },
        { 0.1f, "0.1" },
        { 0.0001, "0.0001" },
        { 0.00001, "1e-05" },
    };
    // These texts follow printf's %g: six significant digits, trailing zeros dropped, and exponent
    // form from 1e6 up and below 1e-4. Float literals are widened first, yet 100.333336f and 0.1f
    // still print at six digits.
    for (const auto& c : cases)
        EXPECT_EQ (formatGeneral (c.value).toStdString(), c.text) << c.value;
}
} // namespace
