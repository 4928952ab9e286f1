#pragma once

// Where the instrument's editor puts everything, written out once: the cell of every control,
// source item and view, in design units, and the five section dice with the parameters each one
// rolls. The solved layout and the live editor are both checked against these numbers, so moving
// a knob, swapping two of them or changing a size class fails on both sides.
#include "layout/LayoutFixtures.h"

#include <string>
#include <vector>

namespace quillanecells
{
using layouttest::Rect;

enum class Control
{
    knob, // an ambient::Knob of a size class
    choiceRow, // a qm::ChoiceButtons row
    sourceItem, // a button of the source bar
    view, // a component the editor places: source bar, wind view, strings view
    strip // a cell nothing is placed on
};

struct ExpectedCell
{
    const char* id;
    const char* section; // empty outside the sections
    Rect bounds; // design units, as solved
    Control control;
    int sizeClass = -1; // knobs: 0 large, 1 medium, 2 small
    int buttons = 0; // choice rows: one button per choice
    int itemKind = -1; // source items: their kind
};

inline ExpectedCell knob (const char* id, const char* section, Rect bounds, int sizeClass) { return { id, section, bounds, Control::knob, sizeClass }; }
inline ExpectedCell choiceRow (const char* id, Rect bounds, int buttons) { return { id, "strings", bounds, Control::choiceRow, -1, buttons }; }
inline ExpectedCell sourceItem (const char* id, Rect bounds, int kind) { return { id, "", bounds, Control::sourceItem, -1, 0, kind }; }
inline ExpectedCell view (const char* id, Rect bounds) { return { id, "", bounds, Control::view }; }

/** Every cell of the 752 x 632 layout but the dice. Band 1 starts at y 258: strings (12, 258,
    360, 216) with 36 units of vertical slack (18 between its two rows), wind (380, 258, 360,
    216) taking the band's 84 spare units, its rows centred 42 in. Band 2 starts at y 482:
    memory (12, 482, 152, 112), play (172, ...) and output (460, ...), 280 wide each, rows 24
    below their tops. */
inline const std::vector<ExpectedCell>& expectedCells()
{
    static const std::vector<ExpectedCell> cells {
        view ("$source", { 12, 48, 728, 40 }),
        sourceItem ("src-prev", { 20, 56, 24, 24 }, 8),
        sourceItem ("src-name", { 48, 56, 220, 24 }, 1),
        sourceItem ("src-next", { 272, 56, 24, 24 }, 8),
        sourceItem ("src-dice", { 300, 56, 24, 24 }, 13),
        sourceItem ("src-clear", { 328, 56, 24, 24 }, 13),
        sourceItem ("src-load", { 356, 56, 64, 24 }, 3),
        { "$work", "", { 12, 96, 728, 154 }, Control::strip },
        view ("wind-view", { 12, 96, 460, 154 }),
        view ("strings-view", { 480, 96, 260, 154 }),

        choiceRow ("body", { 28, 307, 126.4f, 24 }, 3),
        choiceRow ("course", { 162.4f, 307, 193.6f, 24 }, 4),
        knob ("decay", "strings", { 24, 349, 112, 104 }, 0),
        knob ("bright", "strings", { 136, 349, 112, 104 }, 0),
        knob ("bloom", "strings", { 248, 349, 112, 104 }, 0),

        knob ("position", "wind", { 434, 282, 84, 90 }, 1),
        knob ("length", "wind", { 518, 282, 84, 90 }, 1),
        knob ("speed", "wind", { 602, 282, 84, 90 }, 1),
        knob ("color", "wind", { 434, 372, 84, 90 }, 1),
        knob ("noise", "wind", { 518, 372, 84, 90 }, 1),
        knob ("zeph", "wind", { 602, 372, 84, 90 }, 1),

        knob ("sympathy", "memory", { 24, 506, 64, 76 }, 2),
        knob ("air", "memory", { 88, 506, 64, 76 }, 2),

        knob ("release", "play", { 184, 506, 64, 76 }, 2),
        knob ("detune", "play", { 248, 506, 64, 76 }, 2),
        knob ("velsens", "play", { 312, 506, 64, 76 }, 2),
        knob ("tune", "play", { 376, 506, 64, 76 }, 2),

        knob ("tone", "output", { 472, 506, 64, 76 }, 2),
        knob ("space", "output", { 536, 506, 64, 76 }, 2),
        knob ("size", "output", { 600, 506, 64, 76 }, 2),
        knob ("volume", "output", { 664, 506, 64, 76 }, 2),
    };
    return cells;
}

struct ExpectedSection
{
    const char* id;
    Rect bounds;
    float naturalHeight;
    Rect dice; // the dice cell, 12 in from the right edge and 3 below the top
    std::vector<std::string> rolled; // what its dice randomises: "tune" and "volume" never take part
};

/** The five sections in placing order. */
inline const std::vector<ExpectedSection>& expectedSections()
{
    static const std::vector<ExpectedSection> sections {
        { "strings", { 12, 258, 360, 216 }, 180, { 342, 261, 18, 18 }, { "body", "course", "decay", "bright", "bloom" } },
        { "wind", { 380, 258, 360, 216 }, 216, { 710, 261, 18, 18 }, { "position", "length", "speed", "color", "noise", "zeph" } },
        { "memory", { 12, 482, 152, 112 }, 112, { 134, 485, 18, 18 }, { "sympathy", "air" } },
        { "play", { 172, 482, 280, 112 }, 112, { 422, 485, 18, 18 }, { "release", "detune", "velsens" } },
        { "output", { 460, 482, 280, 112 }, 112, { 710, 485, 18, 18 }, { "tone", "space", "size" } },
    };
    return sections;
}

/** The ids of the table's cells that belong to a section, in table order (the placing order). */
inline std::vector<std::string> membersOf (const std::string& section)
{
    std::vector<std::string> ids;
    for (const auto& c : expectedCells())
        if (section == c.section)
            ids.push_back (c.id);
    return ids;
}

/** A design rectangle placed at scale 1: its edges rounded, as the layout places components. */
inline juce::Rectangle<int> atScaleOne (Rect r)
{
    const auto left = juce::roundToInt (r.x), top = juce::roundToInt (r.y);
    return { left, top, juce::roundToInt (r.x + r.w) - left, juce::roundToInt (r.y + r.h) - top };
}
} // namespace quillanecells
