#pragma once

#include "layout/Result.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm::layout
{
/** Gives a component the rectangle of a layout cell at a scale (actual editor width / design
    width). The four edges are rounded (halves to even), not the size, so neighbouring cells meet
    without gaps or overlaps at any scale. A missing id gives empty bounds at (0, 0). When the
    cell carries a section colour, the first slider among the component and its direct children
    gets it as "arcColour" (set directly, no repaint). The rectangle is in the editor's
    coordinates: when the component sits deeper than a direct child of its editor, it is converted
    into its parent's. Message thread. */
void place (const Result& result, juce::Component& component, const juce::String& cellId, float scale);
} // namespace qm::layout
