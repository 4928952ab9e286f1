// The layout-driven editor over a small fixture processor and a small solved layout: where its
// controls land at two scales, how its knobs and choice rows are made, their help, the header
// predicate, the scale hook, an unknown parameter id, and a picture of the editor.
#include "editor/InstrumentLayoutEditor.h"

#include "kit/KnobMetrics.h"
#include "kit/Painters.h"
#include "layout/Place.h"
#include "layout/Solver.h"
#include "processor/Parameters.h"
#include "support/MessageLoop.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

namespace
{
using namespace qm::layout;

/** A processor with just the parameters the cases need. */
struct LayoutFixtureProcessor : ambient::BaseProcessor
{
    // The processor is built from parameters() below; the other constructor arguments are fixed
    // values the tests never read.
    LayoutFixtureProcessor() : ambient::BaseProcessor (parameters(), "a fixture instrument", 0xff44b2f6, {}, 1.0) {}

    // The float spans sit on either side of 40, which is where the knob test draws the line for a
    // wide range. Bright spans 100, drive exactly 40, gain 39.9 and decay 29.7.
    static juce::AudioProcessorValueTreeState::ParameterLayout parameters()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        ambient::addFloat (layout, "decay", "Decay", 0.3f, 30.0f, 8.0f, "s", 5.0f); // spans 29.7
        ambient::addFloat (layout, "bright", "Brightness", 0.0f, 100.0f, 60.0f, "%", -1.0f);
        ambient::addFloat (layout, "drive", "Drive", -20.0f, 20.0f, 0.0f, "dB", -1.0f); // spans exactly 40
        ambient::addFloat (layout, "gain", "Gain", 0.0f, 39.9f, 10.0f, "dB", -1.0f); // just under 40
        ambient::addFloat (layout, "lift", "Lift", 0.0f, 1.0f, 0.2f, "", -1.0f);
        ambient::addFloat (layout, "tilt", "Tilt", -6.0f, 6.0f, 0.0f, "dB", -1.0f);
        ambient::addFloat (layout, "width", "Width", 0.0f, 100.0f, 70.0f, "%", -1.0f);
        // Mode's name is longer than 32 characters, so the help test can see it cut to that
        // length.
        ambient::addChoice (layout, "mode", "Mode of the resonating body, written out long", { "Soft", "Hard", "Fold" }, 1);
        // Mode defaults to index 1 and voice to index 0. The choice test reads both back from the
        // rows before anything is clicked.
        ambient::addChoice (layout, "voice", "Voice", { "One", "Two", "Three", "Four" }, 0);
        return layout;
    }

    // The audio callbacks do nothing, because these tests only build and paint the editor.
    void prepareToPlay (double, int) override {}
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

const qm::HelpTable fixtureHelp {
    { "decay", "How long it rings" },
    { "mode", "Soft, hard or folded" },
    { "ive", "Ends like drive" }, // an ending: "drive" has no row of its own
    { "e", "A one-letter key is never an ending" },
};

/** Two bands: a "tone" section with a choice strip over large knobs, and a "level" section
    whose two columns carry headers; a workspace part for an extra view. */
Result fixtureLayout()
{
    LayoutSpec spec;
    spec.title = "Fixture";
    spec.workspaceHeight = 60;
    spec.workParts = { { "scope", 0.0f, false, 0 } };

    // The strip's second item is a cell named voice-cell, not its parameter's id, so
    // addChoiceButtons has to be told where to go.
    LayoutRow strip { RowKind::controlStrip, {}, 2 };
    strip.items.push_back ({ "mode", 3, 5, "Shape", false });
    strip.items.push_back ({ "voice-cell", 3, 5, "Voice", false });
    LayoutRow knobs { RowKind::largeKnobs, {}, 0 };
    // big-drive is likewise a cell id that is not a parameter id; the drive knob names it when it
    // is added.
    knobs.items = { { "decay" }, { "bright" }, { "big-drive" } };
    LayoutNode tone ("tone", "Tone", { strip, knobs });

    LayoutNode level ("level", "Level", {});
    // The left header, lift-head, is the one the header tests map to the lift parameter. The right
    // header, plain-head, is never mapped.
    LayoutColumn left { "lift-head", "Lift", {}, -1, {}, false };
    left.rows.push_back ({ RowKind::smallKnobs, { { "gain" }, { "lift" } }, 2 });
    left.rows.push_back ({ RowKind::smallKnobs, { { "tilt" } }, 2 });
    LayoutColumn right { "plain-head", "Plain", {}, -1, {}, true };
    right.rows.push_back ({ RowKind::smallKnobs, { { "width" } }, 2 });
    level.columns = { left, right };

    // Both sections share one band, and computeLayout solves every cell's position. Any warnings
    // it gives fail the placement test.
    spec.bands.push_back (LayoutNode (std::vector<LayoutNode> { tone, level }));
    return computeLayout (std::move (spec));
}

/** Stands in for a live view: a recessed well, so the picture shows where it was placed. */
struct Well : juce::Component
{
    // The inset's depth grows with the height, in proportion to 60, the workspace height set in
    // fixtureLayout.
    void paint (juce::Graphics& g) override { qm::drawInset (g, getLocalBounds().toFloat(), static_cast<float> (getHeight()) / 60.0f); }
};

/** What a derived editor does: adds its content, then switches to the layout. */
struct FixtureEditor : ambient::InstrumentLayoutEditor
{
    // Passing false builds an editor with no controls, so the missing-parameter test can put its
    // own controls on the layout's cells.
    explicit FixtureEditor (LayoutFixtureProcessor& p, bool withContent = true)
        : ambient::InstrumentLayoutEditor (p, fixtureLayout(), &fixtureHelp)
    {
        if (withContent)
        {
            // An empty cell argument places the control on the cell named by its parameter id.
            // Voice and drive pass the cell they sit on.
            mode = &addChoiceButtons ("mode", { "Soft", "Hard", "Fold" }, {});
            voice = &addChoiceButtons ("voice", { "One", "Two", "Three", "Four" }, "voice-cell");
            // The third argument is the size class: class 0 gets the 112-unit cell and class 2 the
            // 64-unit cell, as the knob test expects.
            decay = &addKnob ("decay", "Decay", 0, {});
            bright = &addKnob ("bright", "Bright", 0, {});
            drive = &addKnob ("drive", "Drive", 0, "big-drive");
            gain = &addKnob ("gain", "Gain", 2, {});
            lift = &addKnob ("lift", "Lift", 2, {});
            addKnob ("tilt", "Tilt", 2, {});
            addKnob ("width", "Width", 2, {});
            // Scope goes on the workspace part. Lost names a cell the layout lacks, and the
            // placement test expects it to stay visible with empty bounds.
            addExtraComponent (scope, "scope");
            addExtraComponent (lost, "not-a-cell");
        }
        // The layout is set up only after every control has been added, and it ends at the design
        // size, which the scale test checks as the last reported scale.
        initialiseLayout (getLayout());
    }

    // Every scale the editor reports is recorded, so the tests can count the reports per layout.
    void contentScaleChanged (float scale) override { scales.push_back (scale); }
    // Writes headerParameters, the map that isHeaderLit consults when deciding whether a header is
    // lit.
    void mapHeader (const juce::String& header, const juce::String& parameter) { headerParameters[header] = parameter; }

    // These point at controls the editor holds, taken from the references that the add calls
    // return.
    qm::ChoiceButtons* mode = nullptr;
    qm::ChoiceButtons* voice = nullptr;
    ambient::Knob *decay = nullptr, *bright = nullptr, *drive = nullptr, *gain = nullptr, *lift = nullptr;
    Well scope;
    juce::Component lost;
    std::vector<float> scales;
};

struct LayoutEditor : ::testing::Test
{
    LayoutFixtureProcessor processor;
    // The editor is declared after the processor, so it is destroyed first, while the processor it
    // refers to still exists.
    std::unique_ptr<FixtureEditor> editor = std::make_unique<FixtureEditor> (processor);

    // Converts a plain value to the parameter's normalised form and sets it with host
    // notification, the way a host or user change would arrive.
    void setPlain (const juce::String& id, float plain)
    {
        auto* p = processor.getParameterState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }
};

TEST_F (LayoutEditor, EveryComponentSitsOnItsCellAtAnyScale)
{
    const auto& layout = editor->getLayout();
    // Solver warnings would mean the fixture's cells are not where the checks below expect, so
    // they are printed on failure.
    ASSERT_TRUE (layout.warnings.isEmpty()) << layout.warnings.joinIntoString ("; ");

    struct Placed
    {
        juce::Component* component;
        const char* cell;
    };
    const Placed placed[] { { editor->mode, "mode" }, { editor->voice, "voice-cell" }, { editor->decay, "decay" }, { editor->bright, "bright" }, { editor->drive, "big-drive" }, { editor->gain, "gain" }, { editor->lift, "lift" }, { &editor->scope, "scope" } };

    // Registered after the controls on a control's cell: placed after them, on the same rectangle.
    juce::Component twin;
    // The twin is registered after the controls, on the decay cell, to show that an extra
    // component on an occupied cell gets the same rectangle.
    editor->addExtraComponent (twin, "decay");

    for (const auto scale : { 1.5f, 1.0f }) // each a new size, so each lays the content out
    {
        // Each pass resizes the editor to the design size times the scale, and the scale it
        // reports must come out the same.
        editor->setSize (juce::roundToInt (layout.width * scale), juce::roundToInt (layout.height * scale));
        ASSERT_FLOAT_EQ (editor->getScale(), scale);

        for (const auto& p : placed)
        {
            // A probe placed on the same cell with place() gives the rectangle the editor itself
            // should have given each component.
            juce::Component probe;
            editor->addChildComponent (probe);
            place (layout, probe, p.cell, scale);
            EXPECT_EQ (p.component->getBounds(), probe.getBounds()) << p.cell << " at " << scale;
            EXPECT_FALSE (p.component->getBounds().isEmpty()) << p.cell;
            editor->removeChildComponent (&probe);
        }

        // The rounded edges, worked out from the cell itself.
        const auto* cell = layout.findCell ("decay");
        ASSERT_NE (cell, nullptr);
        // Each edge is rounded on its own, so the width is the difference of rounded edges. A cell
        // at x 1.3 with width 1.3 spans 1 to 3, a width of 2, where rounding 1.3 alone would give
        // 1.
        const auto x0 = juce::roundToInt (cell->x * scale), x1 = juce::roundToInt ((cell->x + cell->w) * scale);
        const auto y0 = juce::roundToInt (cell->y * scale), y1 = juce::roundToInt ((cell->y + cell->h) * scale);
        EXPECT_EQ (editor->decay->getBounds(), juce::Rectangle<int> (x0, y0, x1 - x0, y1 - y0));

        EXPECT_EQ (twin.getBounds(), editor->decay->getBounds());
        EXPECT_EQ (editor->lost.getBounds(), juce::Rectangle<int>()) << "a cell the layout lacks";
        EXPECT_TRUE (editor->lost.isVisible());
    }
}

TEST_F (LayoutEditor, TellsTheContentItsScaleOncePerLayout)
{
    const auto& layout = editor->getLayout();
    ASSERT_FALSE (editor->scales.empty());
    EXPECT_EQ (editor->scales.back(), 1.0f) << "initialiseLayout ends at the design size";

    editor->scales.clear();
    // Exactly double the design size gives a scale of exactly 2, reported once.
    editor->setSize (layout.width * 2, layout.height * 2);
    EXPECT_EQ (editor->scales, (std::vector<float> { 2.0f }));

    editor->scales.clear();
    // At 0.75 the reported scale is the rounded width over the design width, not 0.75 itself.
    editor->setSize (juce::roundToInt (layout.width * 0.75f), juce::roundToInt (layout.height * 0.75f));
    ASSERT_EQ (editor->scales.size(), 1u);
    EXPECT_FLOAT_EQ (editor->scales[0], static_cast<float> (juce::roundToInt (layout.width * 0.75f)) / static_cast<float> (layout.width));
}

TEST_F (LayoutEditor, MakesKnobsForTheirCellSizeAndRange)
{
    struct Case
    {
        ambient::Knob* knob;
        const char* id;
        const char* cell;
        int role;
        float cellWidth;
        bool wide;
    };
    // Large knobs get 112-unit cells and small ones 64. wide follows each parameter's span from
    // the fixture: 40 or more counts as wide.
    const Case cases[] {
        { editor->decay, "decay", "decay", 0, 112, false }, // 0.3 to 30
        { editor->bright, "bright", "bright", 0, 112, true }, // 0 to 100
        { editor->drive, "drive", "big-drive", 0, 112, true }, // exactly 40 counts as wide
        { editor->gain, "gain", "gain", 2, 64, false }, // 39.9
        { editor->lift, "lift", "lift", 2, 64, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& knob = *c.knob;
        EXPECT_EQ (knob.getParentComponent(), editor.get());
        EXPECT_TRUE (knob.isVisible());
        // The editor tags each control with its parameter id and its cell, so other code can find
        // a control by either.
        EXPECT_EQ (knob.getProperties()["qmParameterID"].toString(), c.id);
        EXPECT_EQ (knob.getProperties()["qmLayoutCell"].toString(), c.cell);
        // The size class is stored on the slider as its knob role.
        EXPECT_EQ (static_cast<int> (knob.slider.getProperties()["qmKnobRole"]), c.role);
        ASSERT_TRUE (knob.metrics.has_value());
        EXPECT_EQ (knob.metrics->cellWidth, c.cellWidth);
        EXPECT_EQ (knob.wideRange, c.wide);
        EXPECT_FALSE (knob.label.isVisible());
        // The slider takes focus from the keyboard but not from a mouse click.
        EXPECT_TRUE (knob.slider.getWantsKeyboardFocus());
        EXPECT_FALSE (knob.slider.getMouseClickGrabsKeyboardFocus());
    }

    // A size class outside 0 to 2 stays on the slider while the knob takes the large metrics.
    auto& odd = editor->addKnob ("lift", "Lift", 5, "odd-cell");
    // An out-of-range class is kept as the role, but the metrics fall back to class 0: a 60-unit
    // diameter and the large cell width.
    EXPECT_EQ (static_cast<int> (odd.slider.getProperties()["qmKnobRole"]), 5);
    EXPECT_EQ (odd.metrics->cellWidth, qm::knobMetrics (0).cellWidth);
    EXPECT_EQ (odd.metrics->diameter, 60.0f);
    auto& negative = editor->addKnob ("lift", "Lift", -1, "odd-cell");
    // A negative class also falls back to the large metrics, whose cell height is 104.
    EXPECT_EQ (negative.metrics->cellHeight, 104.0f);
}

TEST_F (LayoutEditor, ChoiceRowsShowTheirParameterAndWriteIt)
{
    // The row shows the parameter's value as soon as it is built, before any message loop has run.
    EXPECT_EQ (editor->mode->getSelectedIndex(), 1) << "the parameter's default at once";
    EXPECT_EQ (editor->voice->getSelectedIndex(), 0);
    EXPECT_FALSE (editor->mode->isIndependent());
    EXPECT_EQ (editor->voice->getProperties()["qmParameterID"].toString(), "voice");
    EXPECT_EQ (editor->voice->getProperties()["qmLayoutCell"].toString(), "voice-cell");

    // The click is posted by JUCE, so the loop must run and the posted messages be delivered
    // before the parameter reads back index 2.
    editor->mode->getButton (2).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    ASSERT_TRUE (messageloop::deliverPosted()); // the click JUCE posts
    auto* mode = processor.getParameterState().getParameter ("mode");
    // The normalised value is converted back to a plain value and rounded to an index.
    EXPECT_EQ (juce::roundToInt (mode->convertFrom0to1 (mode->getValue())), 2);

    setPlain ("voice", 3);
    // A parameter change shows on the row without running the message loop.
    EXPECT_EQ (editor->voice->getSelectedIndex(), 3);
}

TEST_F (LayoutEditor, HelpComesFromTheTableByIdOrEnding)
{
    struct Case
    {
        juce::Component* control;
        const char* name;
        const char* text;
    };
    // The help name is the label that was passed, or the parameter's name cut to 32 characters for
    // a choice row, which takes no label. Voice ends in the one-letter key yet gets no text.
    const Case cases[] {
        { editor->decay, "Decay", "How long it rings" }, // exact key
        { editor->bright, "Bright", "" }, // the label passed, not the parameter's name; no row
        { editor->drive, "Drive", "Ends like drive" }, // by ending
        { editor->gain, "Gain", "" }, // a one-letter key is no ending
        { editor->mode, "Mode of the resonating body, wri", "Soft, hard or folded" }, // the parameter's name, 32 characters
        { editor->voice, "Voice", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.control->getProperties()["qmHelpName"].toString(), c.name);
        EXPECT_EQ (c.control->getProperties()["qmHelpText"].toString(), c.text) << c.name;
    }
}

TEST_F (LayoutEditor, HeadersAreLitUnlessTheirParameterIsLow)
{
    // With nothing mapped, isHeaderLit returns true for any id, even one that names no header.
    EXPECT_TRUE (editor->isHeaderLit ("lift-head")) << "nothing mapped: every header is lit";
    EXPECT_TRUE (editor->isHeaderLit ("anything"));

    editor->mapHeader ("lift-head", "lift");
    editor->mapHeader ("lost-head", "no-such-parameter");

    struct Case
    {
        float lift;
        bool liftLit;
    };
    // Lift runs from 0 to 1 and its header is lit only above 0.5: 0.5 stays dark and 0.51 is lit.
    for (const auto c : { Case { 0.2f, false }, Case { 0.5f, false }, Case { 0.51f, true }, Case { 1.0f, true } })
    {
        setPlain ("lift", c.lift);
        EXPECT_EQ (editor->isHeaderLit ("lift-head"), c.liftLit) << c.lift;
        EXPECT_TRUE (editor->isHeaderLit ("plain-head")) << "unmapped";
        // A header mapped to a parameter the processor lacks is never lit.
        EXPECT_FALSE (editor->isHeaderLit ("lost-head")) << "mapped to an unknown parameter";
    }
}

TEST_F (LayoutEditor, TheHeaderPredicateReachesThePaintedPills)
{
    const auto& layout = editor->getLayout();
    const ColumnHeader* header = nullptr;
    // The lift-head pill is looked up in the solved layout, so the pixel sampled below follows
    // wherever the solver put it.
    for (const auto& h : layout.columnHeaders)
        if (h.id == "lift-head")
            header = &h;
    ASSERT_NE (header, nullptr);

    editor->mapHeader ("lift-head", "lift");
    auto pillAt = [&] (float lift) {
        setPlain ("lift", lift);
        // The editor is still at the design size, so layout units map one to one onto pixels. The
        // sample is 3 pixels in from the pill's left, at its vertical centre.
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        // A point inside the pill, clear of its label.
        return image.getPixelAt (juce::roundToInt (header->x + 3.0f), juce::roundToInt (header->y + header->h / 2.0f));
    };

    const auto lit = pillAt (1.0f), unlit = pillAt (0.0f);
    // A brightness difference of more than 0.03 between the lift values shows that the predicate
    // changes what is painted.
    EXPECT_GT (std::abs (lit.getBrightness() - unlit.getBrightness()), 0.03f) << lit.toDisplayString (true) << " vs "
                                                                              << unlit.toDisplayString (true);
}

TEST (LayoutEditorMissingParameter, AnUnknownIdLeavesAnInertControlAndTheRestWorks)
{
#if JUCE_DEBUG
    // Debug builds assert on the unknown id, so only release builds run this case.
    GTEST_SKIP() << "debug builds assert on a missing parameter, by design";
#endif
    LayoutFixtureProcessor processor;
    // The editor has no content, so the test's own controls can take cells without sharing them.
    FixtureEditor editor (processor, false);

    // Release builds go on with controls that stand for nothing.
    auto& knob = editor.addKnob ("nope", "Nope", 2, "tilt");
    auto& row = editor.addChoiceButtons ("nope", { "A", "B" }, "voice-cell");
    auto& decay = editor.addKnob ("decay", "Decay", 0, {});

    // The controls that stand for nothing carry no parameter id, are not wide, and have no value.
    // The row's help name falls back to the unknown id.
    EXPECT_FALSE (knob.getProperties().contains ("qmParameterID"));
    EXPECT_FALSE (knob.wideRange);
    EXPECT_FALSE (row.isAttached());
    EXPECT_FALSE (row.parameterValue ("nope").has_value());
    EXPECT_EQ (row.getProperties()["qmHelpName"].toString(), "nope");

    const auto& layout = editor.getLayout();
    // Doubling the size lays everything out again, and each control still gets a non-empty
    // rectangle.
    editor.setSize (layout.width * 2, layout.height * 2);
    EXPECT_FALSE (knob.getBounds().isEmpty()) << "still placed on its cell";
    EXPECT_FALSE (row.getBounds().isEmpty());
    EXPECT_FALSE (decay.getBounds().isEmpty());

    // A click on the unattached row is delivered in full. The editor can still be painted
    // afterwards at the doubled width.
    row.getButton (1).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    ASSERT_TRUE (messageloop::deliverPosted()); // the click JUCE posts
    EXPECT_EQ (editor.createComponentSnapshot (editor.getLocalBounds()).getWidth(), layout.width * 2);
}

TEST_F (LayoutEditor, PaintsAPictureOfTheFixtureAtScaleOne)
{
    const auto& layout = editor->getLayout();
    // At the design size the snapshot's pixels line up with the layout's units.
    editor->setSize (layout.width, layout.height);
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    ASSERT_EQ (image.getWidth(), layout.width);

    // The selected choice button is the amber gloss; its neighbours are dark.
    auto centre = [&] (juce::Component& c) {
        // The button's bounds are converted into editor coordinates and sampled 4 pixels above
        // their centre.
        const auto r = editor->getLocalArea (&c, c.getLocalBounds());
        return image.getPixelAt (r.getCentreX(), r.getCentreY() - 4);
    };
    const auto selected = centre (editor->mode->getButton (1));
    const auto other = centre (editor->mode->getButton (0));
    // Red above 150 and at least 60 more than blue marks the amber of the selected button.
    EXPECT_GT (selected.getRed(), 150) << selected.toDisplayString (true);
    EXPECT_GT (selected.getRed(), selected.getBlue() + 60);
    EXPECT_LT (other.getBrightness(), 0.25f) << other.toDisplayString (true);

    // The picture is written out for people to look at; the check is only that the write
    // succeeded.
    ASSERT_TRUE (pictures::write (image, "layout-editor.png"));
}
} // namespace
