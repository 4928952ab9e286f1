// The instrument editor's own description, makeLayout, solved: the design size, the header
// estimate of its title, the source bar's minimum width, and every cell, section and caption
// where the editor places its controls. The help table has one sentence per parameter.
#include "QuillaneCells.h"

#include "editor/QuillaneLayout.h"
#include "engine/ParameterLayout.h"
#include "layout/Solver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
using namespace quillanecells;
using layouttest::near;

const qm::layout::Result& solved()
{
    static const auto result = qm::layout::computeLayout (quillane::makeLayout());
    return result;
}

TEST (QuillaneLayout, SolvesTo752By632WithoutWarnings)
{
    EXPECT_EQ (solved().width, 752);
    EXPECT_EQ (solved().height, 632);
    EXPECT_TRUE (solved().warnings.isEmpty()) << solved().warnings.joinIntoString ("; ");
}

TEST (QuillaneLayout, HeaderEstimateOfItsTitle)
{
    auto spec = quillane::makeLayout();
    EXPECT_NEAR (qm::layout::headerWidthEstimate (spec), 524.13f, 0.005f);
    spec.wideHeaderLeft = spec.wideHeaderRight = false;
    EXPECT_NEAR (qm::layout::headerWidthEstimate (spec), 120.0f + 120.13f + 16.0f + 40.0f, 0.005f);
}

TEST (QuillaneLayout, SourceItemsAloneNeed428Units)
{
    // Without bands the source bar's minimum width decides: 428 + 24 margins, up to a multiple of 8.
    auto spec = quillane::makeLayout();
    spec.bands.clear();
    spec.title = {};
    spec.wideHeaderLeft = spec.wideHeaderRight = false;
    EXPECT_EQ (qm::layout::computeLayout (spec).width, 456);

    // One unit more of fixed width crosses into the next multiple of 8 only past 432.
    spec.sourceItems[5].width = 68;
    EXPECT_EQ (qm::layout::computeLayout (spec).width, 456);
    spec.sourceItems[5].width = 69;
    EXPECT_EQ (qm::layout::computeLayout (spec).width, 464);
}

TEST (QuillaneLayout, EveryCellSitsWhereTheEditorPlacesItsControl)
{
    const auto& result = solved();

    for (const auto& e : expectedCells())
    {
        SCOPED_TRACE (e.id);
        const auto* cell = result.findCell (e.id);
        ASSERT_NE (cell, nullptr);
        EXPECT_TRUE (near (cell->bounds(), e.bounds));
        EXPECT_EQ (cell->colourIndex, -1);

        // A row item carries its row's kind (0 large, 1 medium and 2 small knobs, 3 a control
        // strip) and its item kind; every other cell has kind 3.
        switch (e.control)
        {
            case Control::knob:
                EXPECT_EQ (cell->kind, e.sizeClass);
                EXPECT_EQ (cell->subtype, 0);
                break;
            case Control::choiceRow:
                EXPECT_EQ (cell->kind, 3);
                EXPECT_EQ (cell->subtype, 5);
                break;
            case Control::sourceItem:
                EXPECT_EQ (cell->kind, 3);
                EXPECT_EQ (cell->subtype, e.itemKind);
                break;
            case Control::view:
            case Control::strip:
                EXPECT_EQ (cell->kind, 3);
                EXPECT_EQ (cell->subtype, 4);
                break;
        }
    }

    EXPECT_EQ (result.findCell ("src-flex"), nullptr) << "a gap item takes width but no cell";

    // Nothing else: every cell is in the table or is a section's dice.
    std::set<std::string> known;
    for (const auto& e : expectedCells())
        known.insert (e.id);
    for (const auto& s : expectedSections())
        known.insert (std::string (s.id) + "$dice");
    for (const auto& c : result.cells)
        EXPECT_EQ (known.count (c.id.toStdString()), 1u) << "unexpected cell " << c.id;
    EXPECT_EQ (result.cells.size(), known.size());
}

TEST (QuillaneLayout, SectionsHoldTheirOwnCellsAndADiceEach)
{
    const auto& result = solved();
    const auto& expected = expectedSections();

    ASSERT_EQ (result.sections.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& s = result.sections[i];
        const auto& e = expected[i];
        SCOPED_TRACE (e.id);
        EXPECT_EQ (s.id.toStdString(), e.id) << "sections keep placing order";
        EXPECT_TRUE (near (s.bounds, e.bounds));
        EXPECT_FLOAT_EQ (s.naturalHeight, e.naturalHeight);
        EXPECT_EQ (layouttest::strings (s.members), membersOf (e.id));
        EXPECT_EQ (s.diceId.toStdString(), std::string (e.id) + "$dice");

        const auto* dice = result.findCell (s.diceId);
        ASSERT_NE (dice, nullptr);
        EXPECT_TRUE (near (dice->bounds(), e.dice));
        EXPECT_EQ (dice->kind, 3);
        EXPECT_EQ (dice->subtype, 3);
    }

    ASSERT_EQ (result.labels.size(), 2u);
    EXPECT_EQ (result.labels[0].text, "Resonator");
    EXPECT_TRUE (near (result.labels[0].bounds(), { 24, 293, 134.4f, 14 }));
    EXPECT_EQ (result.labels[1].text, "Voicing");
    EXPECT_TRUE (near (result.labels[1].bounds(), { 158.4f, 293, 201.6f, 14 }));
    EXPECT_TRUE (result.columnHeaders.empty());
}

TEST (QuillaneLayout, TheTableHasOneControlPerParameterAndTheEditorsPlansAgree)
{
    std::map<std::string, const ExpectedCell*> controls;
    for (const auto& e : expectedCells())
        if (e.control == Control::knob || e.control == Control::choiceRow)
        {
            EXPECT_TRUE (controls.emplace (e.id, &e).second) << e.id;
        }

    ASSERT_EQ (controls.size(), static_cast<size_t> (quillane::numParameters));
    for (const auto* id : quillane::parameterIds)
        EXPECT_EQ (controls.count (id), 1u) << id;

    // The editor makes its knobs and rows from these plans.
    for (const auto& k : quillane::knobPlan())
    {
        ASSERT_EQ (controls.count (k.parameterId), 1u) << k.parameterId;
        EXPECT_EQ (controls[k.parameterId]->control, Control::knob) << k.parameterId;
        EXPECT_EQ (controls[k.parameterId]->sizeClass, k.sizeClass) << k.parameterId;
    }
    for (const auto& c : quillane::choicePlan())
    {
        ASSERT_EQ (controls.count (c.parameterId), 1u) << c.parameterId;
        EXPECT_EQ (controls[c.parameterId]->control, Control::choiceRow) << c.parameterId;
        EXPECT_EQ (controls[c.parameterId]->buttons, c.labels.size()) << c.parameterId;
    }
    EXPECT_EQ (quillane::knobPlan().size() + quillane::choicePlan().size(), controls.size());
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
