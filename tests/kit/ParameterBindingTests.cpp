// The properties that mark a control with its parameters and its layout cell, as the section
// dice read them.
#include "kit/ParameterBinding.h"

#include <gtest/gtest.h>

namespace
{
// Reads the four properties the binding calls write back as juce::var, so a test can tell a
// property that is absent (void) from an empty string or a false flag.
struct Properties
{
    juce::var secondaryView, parameterId, parameterIds, layoutCell;

    static Properties of (const juce::Component& c)
    {
        const auto& p = c.getProperties();
        return { p["qmSecondaryView"], p["qmParameterID"], p["qmParameterIDs"], p["qmLayoutCell"] };
    }
};

// The two kinds of binding replace each other: bindParameter removes qmParameterIDs,
// bindParameterView removes qmParameterID, and both leave qmSecondaryView false.
TEST (Binding, ParameterAndViewPropertiesReplaceEachOther)
{
    juce::Component c;

    qm::layout::bindParameter (c, "decay", {});
    auto p = Properties::of (c);
    EXPECT_TRUE (p.secondaryView.isBool());
    EXPECT_FALSE (static_cast<bool> (p.secondaryView));
    EXPECT_EQ (p.parameterId.toString(), "decay");
    // Only a view writes qmParameterIDs, so after a plain binding the property is absent.
    EXPECT_TRUE (p.parameterIds.isVoid());
    EXPECT_EQ (p.layoutCell.toString(), "decay") << "an empty cell id stands for the parameter's own cell";

    // Set true here so the check below shows that the next binding writes it back to false.
    c.getProperties().set ("qmSecondaryView", true); // as a view marks itself after binding
    qm::layout::bindParameterView (c, { "position", "length" }, {});
    p = Properties::of (c);
    EXPECT_FALSE (static_cast<bool> (p.secondaryView));
    EXPECT_FALSE (c.getProperties().contains ("qmParameterID"));
    ASSERT_TRUE (p.parameterIds.isArray());
    ASSERT_EQ (p.parameterIds.size(), 2);
    EXPECT_TRUE (p.parameterIds[0].isString());
    EXPECT_EQ (p.parameterIds[0].toString(), "position");
    EXPECT_EQ (p.parameterIds[1].toString(), "length");
    EXPECT_TRUE (p.layoutCell.isString());
    EXPECT_EQ (p.layoutCell.toString(), "") << "the view's cell id is kept as given, also when empty";

    // With a cell id given, qmLayoutCell takes "cell-7" instead of the parameter id.
    qm::layout::bindParameter (c, "tone", "cell-7");
    p = Properties::of (c);
    EXPECT_FALSE (c.getProperties().contains ("qmParameterIDs"));
    EXPECT_EQ (p.parameterId.toString(), "tone");
    EXPECT_EQ (p.layoutCell.toString(), "cell-7");

    qm::layout::bindParameterView (c, { "a" }, "wind-view");
    EXPECT_FALSE (c.getProperties().contains ("qmParameterID"));
    EXPECT_EQ (Properties::of (c).layoutCell.toString(), "wind-view");
}
} // namespace
