#pragma once

#include "kit/SourceItem.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <optional>
#include <vector>

namespace qm::layout
{
/** An editor's content described in code: the solver's input. Every length is in design units
    (one unit is one pixel at scale 1). The ids given to items, column headers, buttons, views
    and parts become cell ids, by which controls are found and placed. Plain data, message thread. */

/** How high a row is and how its items sit (the knob size each kind aligns to). */
struct RowKind
{
    enum : int
    {
        largeKnobs = 0, // 104 high
        mediumKnobs = 1, // 90 high
        smallKnobs = 2, // 76 high (60 inside a column)
        controlStrip = 3, // 40 high, items left-aligned and stretched; every other value acts as this
    };
};

enum class NodeType
{
    section = 0,
    band = 1, // children side by side
    stack = 2, // children one above the other
};

/** One control of a row. `kind` is copied into the cell's subtype for the editor; the solver
    itself only tells 0 and 12 (the control fills the whole cell, as a knob does) from every other
    kind (a control inset 4 units left and right, 26 high for kind 1 and 24 for the rest). */
struct LayoutItem
{
    juce::String id {}; // cell id; for a parameter control the parameter id
    int span = 1; // number of span widths
    int kind = 0;
    juce::String caption {}; // a line of text above the control; empty = none
    bool knobAligned = false;
};

/** A row of items. `sizeClass` sets the width of one span: 112 for 0, 64 for 2, 84 for any other. */
struct LayoutRow
{
    int kind = RowKind::largeKnobs;
    std::vector<LayoutItem> items {};
    int sizeClass = 0;
};

/** A header button (its width follows its text) or a column extra (a square of `size`). */
struct LayoutButton
{
    juce::String id {};
    juce::String label {};
    bool toggle = false;
    int size = 0;
};

/** A group of rows under a header pill; the rows are laid out compactly. */
struct LayoutColumn
{
    juce::String id {}; // cell id of the header label
    juce::String label {}; // header text
    std::vector<LayoutRow> rows {};
    int colourIndex = -1; // section colour index; -1 = the column's position in its section
    std::vector<LayoutButton> extras {}; // square cells right of the header label
    bool roundHeader = false; // the header pill takes the larger corner radius
};

/** A choice control in a section's title band; its width follows the labels' text. */
struct HeaderChoice
{
    juce::String id {};
    juce::StringArray labels {};
};

/** A section, or a band or stack of nodes. The measured fields are the solver's scratch space. */
struct LayoutNode
{
    /** A section: rows under a title, with an optional view 48 units high under the title. */
    LayoutNode (juce::String id, juce::String title, std::vector<LayoutRow> rows, juce::String headerView = {});

    /** A band of children side by side. Set `type` to NodeType::stack for a stack. */
    explicit LayoutNode (std::vector<LayoutNode> children);

    /** The same from a braced list. It also makes `LayoutNode ({ section })` a band of one child,
        where the copy constructor would otherwise take the braces and return the section. */
    LayoutNode (std::initializer_list<LayoutNode> children);

    NodeType type;
    juce::String id {}; // a section's id; its dice cell is id + "$dice"
    juce::String title {}; // painted upper-case on the section's panel
    juce::String headerView {}; // id of a cell 48 units high under the title; empty = none
    std::vector<LayoutRow> rows {}; // ignored when `columns` is not empty
    std::vector<LayoutColumn> columns {};
    std::vector<LayoutButton> headerButtons {};
    std::vector<LayoutNode> children {};
    bool flexible = false; // takes a share of its band's spare width
    bool dice = true; // a section gets a dice cell in its title band
    float measuredWidth = 0.0f, measuredHeight = 0.0f;
    float columnWidth = 0.0f;
    std::optional<HeaderChoice> headerChoice {};
};

/** One part of the workspace strip, left to right. */
struct WorkPart
{
    juce::String id {}; // cell id, also where the editor places a view
    float width = 0.0f; // fixed width; 0 or less shares the remaining width
    bool square = false; // the width equals the strip's height
    int split = 0; // n >= 1 adds n cells stacked inside the part: id + "/" + 0 ... n-1
};

/** The whole description: a title for the header estimate, an optional source bar, an optional
    workspace strip and the bands of sections below them. */
struct LayoutSpec
{
    juce::String title {}; // only its upper-cased characters enter the header width estimate
    std::vector<LayoutNode> bands {}; // stacked top to bottom
    bool wideHeaderLeft = false; // the header estimate reserves 198 units on the left, not 120
    bool wideHeaderRight = false; // ... and 190 on the right, not 40
    int sourceBarWidth = 0; // minimum source bar width; 0 = none. Computed when sourceItems is set
    int workspaceHeight = 0; // 0 = no workspace strip
    std::vector<SourceItem> sourceItems {};
    std::vector<WorkPart> workParts {};
};
} // namespace qm::layout
