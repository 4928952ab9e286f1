/*
 * Returns one of three fixed metric sets, built at compile time, for a size class.
 */
#include "kit/KnobMetrics.h"

namespace qm
{
KnobMetrics knobMetrics (int sizeClass)
{
    static constexpr KnobMetrics large { 60.0f, 112.0f, 104.0f, 4.0f, 67.0f, 14.0f, 84.0f, 17.0f };
    static constexpr KnobMetrics medium { 46.0f, 84.0f, 90.0f, 4.0f, 53.0f, 14.0f, 70.0f, 17.0f };
    static constexpr KnobMetrics small { 34.0f, 64.0f, 76.0f, 3.0f, 40.0f, 14.0f, 58.0f, 16.0f };

    // Any value other than 1 or 2 falls through to large, so callers need no range check.
    switch (sizeClass)
    {
        case 1:
            return medium;
        case 2:
            return small;
        default:
            return large;
    }
}
} // namespace qm
