/*
 * Pins the rows qm::knobMetrics returns for each knob size class, and checks that each class
 * stacks knob, caption and value line inside its cell without overlap. Class 0 is large, 1 medium
 * and 2 small; the test expects every other class, negative or past 2, to give the large row.
 */
#include "kit/KnobMetrics.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Flattens the metrics in a fixed order so that a whole row compares with one EXPECT_EQ; this
// order must match the order of the Row literals below.
std::array<float, 8> fields (const qm::KnobMetrics& m)
{
    return { m.diameter, m.cellWidth, m.cellHeight, m.knobTop, m.labelY, m.labelHeight, m.valueY, m.valueHeight };
}

TEST (KnobMetrics, EachSizeClassHasItsRowAndEveryOtherValueIsLarge)
{
    using Row = std::array<float, 8>;
    const Row large { 60, 112, 104, 4, 67, 14, 84, 17 };
    const Row medium { 46, 84, 90, 4, 53, 14, 70, 17 };
    const Row small { 34, 64, 76, 3, 40, 14, 58, 16 };

    const struct
    {
        int sizeClass;
        Row row;
    } cases[] {
        { -1, large },
        { 0, large },
        { 1, medium },
        { 2, small },
        { 3, large },
        { 7, large },
        { -100, large },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fields (qm::knobMetrics (c.sizeClass)), c.row) << "size class " << c.sizeClass;
}

TEST (KnobMetrics, TheTextLinesOfEveryClassFitInsideItsCellBelowTheKnob)
{
    for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
    {
        const auto m = qm::knobMetrics (sizeClass);
        EXPECT_LE (m.diameter, m.cellWidth) << sizeClass;
        EXPECT_LE (m.knobTop + m.diameter, m.labelY) << sizeClass;
        EXPECT_LE (m.labelY + m.labelHeight, m.valueY) << sizeClass;
        EXPECT_LE (m.valueY + m.valueHeight, m.cellHeight) << sizeClass;
    }
}
} // namespace
