// Description types, the solver's size tables and the Result as a value.
#include "LayoutFixtures.h"

#include "layout/SolverGeometry.h"

namespace
{
using namespace layouttest;

TEST (LayoutSpecTypes, ConstructorsGiveTheirDefaults)
{
    // A single braced child picks the band constructor that takes a list of children. It does not
    // pick the copy constructor.
    const LayoutNode band ({ smallSection ("a", 1) });
    EXPECT_EQ (band.type, NodeType::band);
    EXPECT_TRUE (band.id.isEmpty() && band.title.isEmpty() && band.headerView.isEmpty());
    EXPECT_FALSE (band.flexible);
    EXPECT_TRUE (band.dice);
    ASSERT_EQ (band.children.size(), 1u) << "one braced child makes a band of one, not a copy of the child";
    EXPECT_EQ (band.children[0].id, "a");

    // An explicit vector takes the same band constructor, with each element becoming one child.
    const LayoutNode fromVector (std::vector<LayoutNode> { smallSection ("a", 1), smallSection ("b", 1) });
    EXPECT_EQ (fromVector.type, NodeType::band);
    EXPECT_EQ (fromVector.children.size(), 2u);

    // The section constructor takes an id, a title, rows and a header view id. Columns, buttons
    // and children stay empty for later assignment.
    const LayoutNode section ("id", "Title", { knobRow (RowKind::smallKnobs, 2, { "k" }) }, "view");
    EXPECT_EQ (section.type, NodeType::section);
    EXPECT_EQ (section.id, "id");
    EXPECT_EQ (section.title, "Title");
    EXPECT_EQ (section.headerView, "view");
    EXPECT_EQ (section.rows.size(), 1u);
    EXPECT_TRUE (section.columns.empty() && section.headerButtons.empty() && section.children.empty());
    EXPECT_FALSE (section.flexible);
    EXPECT_TRUE (section.dice);
    EXPECT_FALSE (section.headerChoice.has_value());
    // The measured sizes and the column width are zero until measureNode fills them in.
    EXPECT_EQ (section.measuredWidth, 0.0f);
    EXPECT_EQ (section.measuredHeight, 0.0f);
    EXPECT_EQ (section.columnWidth, 0.0f);
}

// The same int is used as a size class for spanWidth and as a row kind for the other tables. The
// values 3, 7, 9 and -1 all get the same fallback row: 84 span, 40 high and a 46-unit knob.
TEST (SolverGeometry, SpanWidthsRowHeightsAndKnobsByClassAndKind)
{
    const struct
    {
        int value;
        float span, height, compact, diameter, top, captionLine;
    } cases[] {
        { 0, 112, 104, 104, 60, 4, 67 },
        { 1, 84, 90, 90, 46, 4, 53 },
        { 2, 64, 76, 60, 34, 3, 40 },
        { 3, 84, 40, 40, 46, 4, 53 },
        { 7, 84, 40, 40, 46, 4, 53 },
        { 9, 84, 40, 40, 46, 4, 53 },
        { -1, 84, 40, 40, 46, 4, 53 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (spanWidth (c.value), c.span) << "size class";
        EXPECT_EQ (rowHeight (c.value), c.height) << "row kind";
        // Among these rows, the compact height differs from the normal one only for kind 2 (60
        // against 76).
        EXPECT_EQ (compactRowHeight (c.value), c.compact);
        const auto knob = rowKnob (c.value);
        EXPECT_EQ (knob.diameter, c.diameter);
        EXPECT_EQ (knob.top, c.top);
        EXPECT_EQ (knob.captionLine, c.captionLine);
    }
}

TEST (ResultValue, MovingLeavesTheSourceEmptyAndCellLookupTakesTheFirst)
{
    Result result;
    result.width = 96;
    result.height = 40;
    // Cells are {id, x, y, w, h, kind, subtype, colour}. Two cells share the id "a", so the lookup
    // order below is tested.
    result.cells = { { "a", 1, 2, 3, 4, 3, 4, -1 }, { "a", 5, 6, 7, 8, 0, 0, 2 } };
    result.sections = { { "s", "S", { 0, 0, 10, 10 }, 10, { "a" }, "" } };
    result.warnings.add ("w");
    result.columnHeaders = { { "h", "H", 0, 0, 10, 16, 0, false } };
    result.labels = { { "L", 0, 0, 10, 14 } };

    // The copy must keep both cells, so that moving the original afterwards is a separate check.
    auto copy = result;
    EXPECT_EQ (copy.cells.size(), 2u);

    // Plain int members keep their value under a defaulted move. These checks therefore require
    // Result's move to reset width and height explicitly.
    const Result moved (std::move (result));
    EXPECT_EQ (moved.width, 96);
    EXPECT_EQ (moved.cells.size(), 2u);
    EXPECT_EQ (result.width, 0); // NOLINT(bugprone-use-after-move): the moved-from state is what is tested
    EXPECT_EQ (result.height, 0);
    EXPECT_TRUE (result.cells.empty() && result.sections.empty() && result.warnings.isEmpty()
                 && result.columnHeaders.empty() && result.labels.empty());

    Result assigned;
    assigned = std::move (copy);
    EXPECT_EQ (assigned.height, 40);
    EXPECT_EQ (copy.height, 0); // NOLINT(bugprone-use-after-move)

    // cell() returns the first cell with the id, which is {1, 2, 3, 4}, not the later {5, 6, 7,
    // 8}.
    EXPECT_TRUE (near (cell (assigned, "a"), { 1, 2, 3, 4 }));
    // An unknown id gives a null pointer rather than a default cell.
    EXPECT_EQ (assigned.findCell ("missing"), nullptr);
    EXPECT_NE (assigned.findSection ("s"), nullptr);
}
} // namespace
