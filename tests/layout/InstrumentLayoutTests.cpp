// The instrument's own description, written out here as its editor describes it, solved: the
// editor's design size and the rectangles its controls, views and dice are placed on.
#include "LayoutFixtures.h"

namespace
{
using namespace layouttest;

// Five sections in two bands: strings and wind on top, with wind flexible, and memory, play and
// output below; source items and two work parts fill the strips above the bands.
LayoutSpec instrumentSpec()
{
    LayoutNode strings ("strings", "Strings", { LayoutRow { RowKind::controlStrip, { LayoutItem { "body", 2, 5, "Resonator" }, LayoutItem { "course", 3, 5, "Voicing" } }, 2 }, knobRow (RowKind::largeKnobs, 0, { "decay", "bright", "bloom" }) });
    LayoutNode wind ("wind", "Wind", { knobRow (RowKind::mediumKnobs, 1, { "position", "length", "speed" }), knobRow (RowKind::mediumKnobs, 1, { "color", "noise", "zeph" }) });
    wind.flexible = true;
    LayoutNode memory ("memory", "Memory", { knobRow (RowKind::smallKnobs, 2, { "sympathy", "air" }) });
    LayoutNode play ("play", "Play", { knobRow (RowKind::smallKnobs, 2, { "release", "detune", "velsens", "tune" }) });
    LayoutNode output ("output", "Output", { knobRow (RowKind::smallKnobs, 2, { "tone", "space", "size", "volume" }) });

    LayoutSpec spec;
    spec.title = "Quillane";
    spec.bands = { LayoutNode ({ strings, wind }), LayoutNode ({ memory, play, output }) };
    spec.wideHeaderLeft = spec.wideHeaderRight = true;
    spec.workspaceHeight = 150;
    spec.sourceItems = { { "src-prev", "<", 8, 24, 60 }, { "src-name", "Source", 1, 220, 60 }, { "src-next", ">", 8, 24, 60 }, { "src-dice", "dice", 13, 24, 60 }, { "src-clear", "close", 13, 24, 60 }, { "src-load", "Load", 3, 64, 60 }, { "src-flex", "", 11, 0, 8 } };
    // wind-view has width 0 and takes what the fixed 260-wide strings-view leaves: 728 - 260 - 8
    // gap = 460.
    spec.workParts = { { "wind-view", 0, false, 0 }, { "strings-view", 260, false, 0 } };
    return spec;
}

TEST (InstrumentLayout, DesignSizeIs752By632WithNoWarnings)
{
    const auto result = computeLayout (instrumentSpec());
    // 752 is the 728-wide content plus two 12-unit margins.
    EXPECT_EQ (result.width, 752);
    EXPECT_EQ (result.height, 632);
    EXPECT_TRUE (result.warnings.isEmpty()) << result.warnings.joinIntoString ("; ");
}

TEST (InstrumentLayout, HeaderEstimateOfItsTitle)
{
    auto spec = instrumentSpec();
    EXPECT_NEAR (headerWidthEstimate (spec), 524.13f, 0.005f);
    spec.wideHeaderLeft = spec.wideHeaderRight = false;
    EXPECT_NEAR (headerWidthEstimate (spec), 120.0f + 120.13f + 16.0f + 40.0f, 0.005f);
}

TEST (InstrumentLayout, SourceItemsAloneNeed428Units)
{
    // Without bands the source bar's minimum width decides: 428 + 24 margins, up to a multiple of 8.
    auto spec = instrumentSpec();
    spec.bands.clear();
    spec.title = {};
    spec.wideHeaderLeft = spec.wideHeaderRight = false;
    EXPECT_EQ (computeLayout (spec).width, 456);

    // One unit more of fixed width crosses into the next multiple of 8 only past 432.
    spec.sourceItems[5].width = 68;
    // 428 + 24 = 452 rounds up to 456; width 68 adds 4 for 432 + 24 = 456, still 456, while 69
    // gives 433 + 24 = 457, which rounds up to 464.
    EXPECT_EQ (computeLayout (spec).width, 456);
    spec.sourceItems[5].width = 69;
    EXPECT_EQ (computeLayout (spec).width, 464);
}

TEST (InstrumentLayout, StripsBandsAndSectionsSitWhereTheEditorExpects)
{
    const auto result = computeLayout (instrumentSpec());

    const struct
    {
        const char* id;
        Rect bounds;
    } cells[] {
        { "$source", { 12, 48, 728, 40 } },
        { "src-prev", { 20, 56, 24, 24 } },
        { "src-name", { 48, 56, 220, 24 } },
        { "src-next", { 272, 56, 24, 24 } },
        { "src-dice", { 300, 56, 24, 24 } },
        { "src-clear", { 328, 56, 24, 24 } },
        { "src-load", { 356, 56, 64, 24 } },
        { "$work", { 12, 96, 728, 154 } },
        { "wind-view", { 12, 96, 460, 154 } },
        { "strings-view", { 480, 96, 260, 154 } },
        { "body", { 28, 307, 126.4f, 24 } },
        { "course", { 162.4f, 307, 193.6f, 24 } },
        { "decay", { 24, 349, 112, 104 } },
        { "bright", { 136, 349, 112, 104 } },
        { "bloom", { 248, 349, 112, 104 } },
        { "strings$dice", { 342, 261, 18, 18 } },
        { "wind$dice", { 710, 261, 18, 18 } },
        { "output$dice", { 710, 485, 18, 18 } },
    };
    // Source items start 8 inside the strip and step by width plus 4: prev at 20, name at 20 + 24
    // + 4 = 48, next at 48 + 220 + 4 = 272.
    for (const auto& expected : cells)
        EXPECT_TRUE (near (cell (result, expected.id), expected.bounds)) << expected.id;

    EXPECT_EQ (result.findCell ("src-flex"), nullptr) << "a gap item takes width but no cell";

    const struct
    {
        const char* id;
        Rect bounds;
        float naturalHeight;
    } sections[] {
        { "strings", { 12, 258, 360, 216 }, 180 },
        { "wind", { 380, 258, 360, 216 }, 216 },
        { "memory", { 12, 482, 152, 112 }, 112 },
        { "play", { 172, 482, 280, 112 }, 112 },
        { "output", { 460, 482, 280, 112 }, 112 },
    };
    // Strings' natural height is 180 but it is stretched to 216, wind's height in the same band;
    // the second band starts at 258 + 216 + 8 = 482.
    ASSERT_EQ (result.sections.size(), std::size (sections));
    for (size_t i = 0; i < std::size (sections); ++i)
    {
        const auto& s = result.sections[i];
        EXPECT_EQ (s.id.toStdString(), sections[i].id) << "sections keep placing order";
        // The bottom band's 152 + 280 + 280 plus two 8-unit gaps fill all 728; memory's 152 is 24
        // + 64 x 2 for two small knobs.
        EXPECT_TRUE (near (s.bounds, sections[i].bounds)) << sections[i].id;
        EXPECT_FLOAT_EQ (s.naturalHeight, sections[i].naturalHeight) << sections[i].id;
        // strings$dice sits at x 342 and is 18 wide, ending at 360, 12 inside strings' right edge
        // at 372.
        EXPECT_EQ (s.diceId, s.id + "$dice");
    }

    ASSERT_EQ (result.labels.size(), 2u);
    EXPECT_EQ (result.labels[0].text, "Resonator");
    // A caption is 14 high at y 293, directly above its control at 307, and 4 wider on each side:
    // x 24 against 28, width 134.4 = 126.4 + 8.
    EXPECT_TRUE (near (result.labels[0].bounds(), { 24, 293, 134.4f, 14 }));
    EXPECT_EQ (result.labels[1].text, "Voicing");
    EXPECT_TRUE (near (result.labels[1].bounds(), { 158.4f, 293, 201.6f, 14 }));

    // Members follow row order, so the strip items come before the knobs.
    EXPECT_EQ (strings (result.findSection ("strings")->members),
               (std::vector<std::string> { "body", "course", "decay", "bright", "bloom" }));
    EXPECT_TRUE (result.columnHeaders.empty());
}

TEST (InstrumentLayout, CellsCarryRowKindAndItemKind)
{
    const auto result = computeLayout (instrumentSpec());
    const struct
    {
        const char* id;
        int kind, subtype;
    } expected[] {
        { "$source", 3, 4 },
        { "src-name", 3, 1 },
        { "src-dice", 3, 13 },
        { "$work", 3, 4 },
        { "wind-view", 3, 4 },
        { "body", 3, 5 },
        { "decay", 0, 0 },
        { "zeph", 1, 0 },
        { "volume", 2, 0 },
        { "play$dice", 3, 3 },
    };
    // The three knob rows give kinds 0, 1 and 2, and every other cell gets 3; a source cell's
    // subtype repeats its item's kind, 1 for src-name and 13 for src-dice. No colour is given
    // anywhere, so every colourIndex stays -1.
    for (const auto& e : expected)
    {
        const auto* c = result.findCell (e.id);
        ASSERT_NE (c, nullptr) << e.id;
        EXPECT_EQ (c->kind, e.kind) << e.id;
        EXPECT_EQ (c->subtype, e.subtype) << e.id;
        EXPECT_EQ (c->colourIndex, -1) << e.id;
    }
}
} // namespace
