/*
 * The solver's row and cell dimensions, taken from the kit's knob tables, together with the number
 * format used in warnings. Size classes other than large or small are remapped to medium here
 * before any lookup. Row kinds outside the knob classes get a fixed control-strip height. Pure
 * functions with no state.
 */
#include "layout/SolverGeometry.h"

#include "kit/KnobMetrics.h"

#include <locale>
#include <sstream>

namespace qm::layout
{
namespace
{
constexpr int large = 0, medium = 1, small = 2;
constexpr float controlStripHeight = 40.0f;
constexpr float compactSmallRowHeight = 60.0f;

// The knob tables map every unknown class to large; the solver maps it to medium.
KnobMetrics solverMetrics (int sizeClass)
{
    // Classes 0 and 2 pass through unchanged, and every other value, negative ones included, is
    // looked up as 1.
    return knobMetrics (sizeClass == large || sizeClass == small ? sizeClass : medium);
}

bool isKnobRow (int rowKind) { return rowKind == large || rowKind == medium || rowKind == small; }
} // namespace

float spanWidth (int sizeClass)
{
    return solverMetrics (sizeClass).cellWidth;
}

float rowHeight (int rowKind)
{
    // Only kinds 0 to 2 reach the knob table, so the table's own fallback is never used here.
    return isKnobRow (rowKind) ? knobMetrics (rowKind).cellHeight : controlStripHeight;
}

float compactRowHeight (int rowKind)
{
    // Inside columns, small rows shrink to 60; every other kind keeps its normal height.
    return rowKind == small ? compactSmallRowHeight : rowHeight (rowKind);
}

RowKnob rowKnob (int rowKind)
{
    const auto metrics = solverMetrics (rowKind);
    return { metrics.diameter, metrics.knobTop, metrics.labelY };
}

juce::String formatGeneral (double value)
{
    std::ostringstream text;
    // With the classic locale the decimal separator is always '.' and no digit grouping appears,
    // whatever the user's locale.
    text.imbue (std::locale::classic());
    // Six significant digits in the stream's default general format, which switches to exponent
    // notation for large values and drops trailing zeros.
    text.precision (6);
    text << value;
    return juce::String (text.str());
}
} // namespace qm::layout
