#pragma once

#include "layout/LayoutSpec.h"
#include "layout/Result.h"

namespace qm::layout
{
/** The layout solver: measures a description bottom-up, fixes the editor's design size (multiples
    of 8, room for the 36-unit header and the 26-unit help bar included) and places the source bar,
    the workspace strip and the bands top-down, sharing spare room by fixed rules. It never fails:
    what does not fit is placed anyway and named in the Result's warnings. Pure computation on the
    message thread (the header text widths use the kit's typefaces). */

/** Solves a description. The copy is the solver's scratch space and is discarded. */
Result computeLayout (LayoutSpec spec);

/** The width the editor's header needs for a title and the two header options. */
float headerWidthEstimate (const LayoutSpec& spec);

/** Writes the natural size of a node (and a section's column width), its children first. */
void measureNode (LayoutNode& node);

/** True when the node or any node below it is flexible. */
bool hasFlexible (const LayoutNode& node);

/** Places a measured node into an area, appending its sections, cells, headers, captions and
    warnings to the Result. */
void layoutNode (Result& result, const LayoutNode& node, juce::Rectangle<float> area);

/** Places one row from x, y within an available width: a control strip left-aligned and stretched,
    every other kind centred. `compact` rows (inside columns) use the compact heights. */
void layoutRow (Result& result, const LayoutRow& row, float x, float y, float availableWidth, bool compact, int colourIndex);
} // namespace qm::layout
