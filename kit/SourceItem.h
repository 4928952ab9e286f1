#pragma once

#include <juce_core/juce_core.h>

namespace qm::layout
{
/** How a source bar shows an item (`SourceItem::kind`). A plain int, so a kind the bar does not
    know is still an item: it shows as a text button and the solver gives it a 24-unit cell. */
struct SourceItemKind
{
    enum : int
    {
        comboBox = 1, // a combo box of the choices; without choices a text button
        button = 3, // a text button
        label = 4, // text, left-aligned
        choice = 5, // a row of choice buttons, one lit
        independentChoice = 6, // a row of buttons that toggle on their own
        swatch = 7, // a section colour with centred text, 16 units high
        stepButton = 8, // a text button stepping through a list ("<", ">")
        gap = 11, // takes its width in the row; no control, no cell
        icon = 13, // an icon button, its glyph named by the label
    };
};

/** One element of a source bar, left to right. An instrument editor makes the list once; the same
    list goes into its layout (the solver places one cell per item) and to the source bar widget,
    which shows each item by its kind. It lives in the kit, beside the widget, so that the layout
    engine may use the kit and not the other way round. Plain data, message thread. */
struct SourceItem
{
    juce::String id {}; // cell id, and the command id the source bar reports
    juce::String label {}; // text or icon name
    int kind = 0; // a SourceItemKind: how the bar shows it
    float width = 0.0f; // fixed width; 0 or less shares the bar's remaining width
    int minWidth = 0; // what a sharing item counts for in the bar's minimum width
    juce::StringArray choices {}; // for a choice item
    int colour = -1; // section colour index, -1 = none
};
} // namespace qm::layout
