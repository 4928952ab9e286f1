#pragma once

#include <juce_core/juce_core.h>

namespace qm::layout
{
/** The fixed numbers the solver sizes rows and cells with: the knob size classes' cell widths
    and heights, mapped the solver's way (a size class or row kind out of range counts as medium,
    or as a 40-unit control strip for heights). Pure functions, any thread. */

/** Width of one span of a row: 112 for size class 0, 64 for 2, 84 for every other value. */
float spanWidth (int sizeClass);

/** Height of a row: 104 for kind 0, 90 for 1, 76 for 2, 40 for every other kind. */
float rowHeight (int rowKind);

/** Height of a row inside a column: as rowHeight, except 60 for kind 2. */
float compactRowHeight (int rowKind);

/** The knob a row of this kind holds, for aligning other controls and captions to it. */
struct RowKnob
{
    float diameter, top, captionLine;
};

/** 60, 4, 67 for kind 0; 34, 3, 40 for kind 2; 46, 4, 53 for every other kind. */
RowKnob rowKnob (int rowKind);

/** A number as warnings write it: general format, up to six significant digits, no trailing
    zeros (216 gives "216", 180.5 "180.5", 1234567 "1.23457e+06"), whatever the C locale. */
juce::String formatGeneral (double value);
} // namespace qm::layout
