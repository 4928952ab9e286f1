#pragma once

#include <juce_core/juce_core.h>

namespace qm::layout
{
/** One element of a source bar, left to right. An instrument editor makes the list once; the same
    list goes into its layout (the solver places one cell per item) and to the source bar widget,
    which shows each item by its kind. Plain data, message thread. */
struct SourceItem
{
    juce::String id {}; // cell id, and the command id the source bar reports
    juce::String label {}; // text or icon name
    int kind = 0; // how the bar shows it; 7 sits 16 units high, 11 is a gap with no cell
    float width = 0.0f; // fixed width; 0 or less shares the bar's remaining width
    int minWidth = 0; // what a sharing item counts for in the bar's minimum width
    juce::StringArray choices {}; // for a choice item
    int colour = -1; // section colour index, -1 = none
};
} // namespace qm::layout
