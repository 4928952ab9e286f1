// The instrument editor's description as the editor builds it: solved, every parameter finds one
// cell in a row of its knob's size, every source item and view finds its cell, and every
// parameter has its own help sentence.
#include "editor/QuillaneLayout.h"
#include "engine/ParameterLayout.h"
#include "layout/Solver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
TEST (QuillaneLayout, SolvesTo752By632WithoutWarnings)
{
    const auto result = qm::layout::computeLayout (quillane::makeLayout());
    EXPECT_EQ (result.width, 752);
    EXPECT_EQ (result.height, 632);
    EXPECT_TRUE (result.warnings.isEmpty()) << result.warnings.joinIntoString ("; ");
    ASSERT_EQ (result.sections.size(), 5u);
    for (const auto& s : result.sections)
        EXPECT_NE (result.findCell (s.diceId), nullptr) << "every section has its dice: " << s.id;
}

TEST (QuillaneLayout, EveryParameterHasOneControlOnACellOfItsRow)
{
    const auto result = qm::layout::computeLayout (quillane::makeLayout());

    std::map<std::string, int> controls;
    for (const auto& knob : quillane::knobPlan())
    {
        ++controls[knob.parameterId];
        const auto* cell = result.findCell (knob.parameterId);
        ASSERT_NE (cell, nullptr) << knob.parameterId;
        // The row kind of a knob row is the knob size it is measured for.
        EXPECT_EQ (cell->kind, knob.sizeClass) << knob.parameterId;
        EXPECT_EQ (cell->subtype, 0) << knob.parameterId;
    }
    for (const auto& choice : quillane::choicePlan())
    {
        ++controls[choice.parameterId];
        const auto* cell = result.findCell (choice.parameterId);
        ASSERT_NE (cell, nullptr) << choice.parameterId;
        EXPECT_EQ (cell->subtype, 5) << "a choice row is inset like a strip control: " << choice.parameterId;
    }

    ASSERT_EQ (controls.size(), static_cast<size_t> (quillane::numParameters));
    for (const auto* id : quillane::parameterIds)
        EXPECT_EQ (controls[id], 1) << id;
}

TEST (QuillaneLayout, SourceItemsAndViewsHaveCellsInTheirStrips)
{
    const auto result = qm::layout::computeLayout (quillane::makeLayout());
    const auto* bar = result.findCell ("$source");
    const auto* work = result.findCell ("$work");
    ASSERT_NE (bar, nullptr);
    ASSERT_NE (work, nullptr);

    for (const auto& item : quillane::makeSourceItems())
    {
        const auto* cell = result.findCell (item.id);
        if (item.kind == 11)
        {
            EXPECT_EQ (cell, nullptr) << "a gap takes width only";
            continue;
        }
        ASSERT_NE (cell, nullptr) << item.id;
        EXPECT_TRUE (bar->bounds().contains (cell->bounds())) << item.id;
        EXPECT_FLOAT_EQ (cell->w, item.width) << item.id;
    }

    for (const char* id : { "wind-view", "strings-view" })
    {
        const auto* cell = result.findCell (id);
        ASSERT_NE (cell, nullptr) << id;
        EXPECT_TRUE (work->bounds().contains (cell->bounds())) << id;
    }
    EXPECT_FLOAT_EQ (result.findCell ("strings-view")->w, 260.0f);
    EXPECT_FLOAT_EQ (result.findCell ("wind-view")->w, 460.0f);
}

TEST (QuillaneLayout, EveryParameterHasItsOwnHelpSentence)
{
    const auto& table = quillane::helpTable();
    ASSERT_EQ (table.size(), static_cast<size_t> (quillane::numParameters));
    for (size_t i = 0; i < table.size(); ++i)
    {
        // Rows in parameter order, each keyed exactly, so no id falls back to a suffix match.
        EXPECT_STREQ (table[i].key, quillane::parameterIds[i]);
        EXPECT_EQ (qm::findHelpText (table, quillane::parameterIds[i]), juce::String (table[i].text));
        EXPECT_GT (juce::String (table[i].text).length(), 10) << table[i].key;
    }
    EXPECT_EQ (qm::findHelpText (table, "zeph"), "Slow random swells of the wind");
}
} // namespace
