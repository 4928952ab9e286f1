// Paints a fixture layout the way an editor does, over the backdrop, with outlines where the
// controls would go, and writes the picture to layout-showcase.png in the working directory, so
// a reviewer can see the solver's cells and the layout painter together.
#include "LayoutFixtures.h"

#include "layout/PaintLayout.h"
#include "layout/SolverGeometry.h"

#include "kit/Backdrop.h"
#include "kit/KitRendering.h"
#include "kit/Painters.h"
#include "kit/Palette.h"
#include "support/Pictures.h"

namespace
{
using namespace layouttest;

// Builds one spec that exercises most description features together. These include a section of
// three columns, a section with a control strip, a header view and a header choice, a flexible
// section, and a stack of two sections.
LayoutSpec showcaseSpec()
{
    // A colour index of -1 makes the column header take the column's position as its colour. The
    // trailing true asks for a round header, as the column tests in the solver file show.
    LayoutColumn tone { "tone-col", "Tone", { knobRow (RowKind::smallKnobs, 2, { "low", "high" }), knobRow (RowKind::mediumKnobs, 1, { "air" }) }, -1, {}, true };
    // The extra here is 12 units square and sits in the header to the right of the label.
    LayoutColumn drive { "drive-col", "Drive", { knobRow (RowKind::smallKnobs, 2, { "gain", "bias" }) }, -1, { { "drive-on", "", true, 12 } }, false };
    // An explicit colour index of 4 goes to this column's header and to its knob cells.
    LayoutColumn width { "width-col", "Width", { knobRow (RowKind::smallKnobs, 2, { "spread", "pan" }) }, 4, {}, false };
    LayoutNode mixer ("mixer", "Mixer", {});
    mixer.columns = { tone, drive, width };
    mixer.headerButtons = { { "mixer-reset", "Reset" } };

    // Control strip items are {id, span, kind, caption}. The strip's width is shared 2:3 by span,
    // and the knob row's three medium knobs follow under it.
    LayoutNode shape ("shape", "Shape", { LayoutRow { RowKind::controlStrip, { { "mode", 2, 5, "Mode" }, { "curve", 3, 5, "Curve" } }, 2 }, knobRow (RowKind::mediumKnobs, 1, { "attack", "hold", "fall" }) }, "shape-view");
    shape.headerChoice = HeaderChoice { "shape-range", { "Lo", "Hi" } };

    LayoutNode motion ("motion", "Motion", { knobRow (RowKind::largeKnobs, 0, { "rate", "depth" }), knobRow (RowKind::mediumKnobs, 1, { "swing", "drift", "lag" }) });
    // Marking one section flexible makes it take all of its band's slack, so the solver's slack
    // path shows in the picture.
    motion.flexible = true;
    // The second section's item carries a caption and a true flag, so its caption is aligned on
    // the knob row rather than above the control.
    auto side = stackOf ({ LayoutNode ("tilt", "Tilt", { knobRow (RowKind::smallKnobs, 2, { "tilt-a", "tilt-b" }) }),
                           LayoutNode ("sympathetic-resonance", "Sympathetic resonance", { LayoutRow { RowKind::smallKnobs, { { "res", 1, 0 }, { "res-on", 1, 5, "Link", true } }, 2 } }) });

    LayoutSpec spec;
    spec.title = "Showcase";
    spec.bands = { LayoutNode ({ mixer, shape }), LayoutNode ({ motion, side }) };
    spec.wideHeaderLeft = spec.wideHeaderRight = true;
    spec.workspaceHeight = 96;
    // The source items and work parts go through computeLayout with the rest of the spec, and the
    // test requires that the call raises no warnings for any of it.
    spec.sourceItems = { { "prev", "<", 8, 24, 0 }, { "name", "Source", 1, 0, 160 }, { "next", ">", 8, 24, 0 }, { "gap", "", 11, 12, 0 }, { "load", "Load", 3, 64, 0 } };
    spec.workParts = { { "scope", 0, false, 0 }, { "meters", 0, true, 2 }, { "notes", 180, false, 0 } };
    return spec;
}

// Stand-ins for the controls: a knob's circle, a control's outline, a view's well.
void paintCellPlaceholders (juce::Graphics& g, const Result& result)
{
    for (const auto& c : result.cells)
    {
        const auto r = c.bounds();
        // Cells without a section colour (a negative index) fall back to palette entry 14.
        const auto colour = c.colourIndex >= 0 ? qm::sectionColour (c.colourIndex) : qm::Palette::colour (14);
        // Subtype 4 is what the solver gives a header view, and such a cell gets an inset well.
        // Ids starting with "$" are left unpainted here and in the last branch.
        if (c.subtype == 4 && ! c.id.startsWith ("$"))
        {
            qm::drawInset (g, r, 1.0f);
        }
        else if (c.kind <= 2 && c.subtype == 0)
        {
            // Row kinds 0 to 2 with item subtype 0 are knob cells. rowKnob gives the circle's size
            // and offset: for kind 2 that is a 34-unit circle 3 units down, so a 64-wide cell at x
            // 12 gets the circle from x 27 to 61.
            const auto knob = rowKnob (c.kind);
            g.setColour (colour.withAlpha (0.7f));
            g.drawEllipse ({ r.getCentreX() - knob.diameter / 2, r.getY() + knob.top, knob.diameter, knob.diameter }, 1.5f);
            // A faint cell outline under the knob shows how much room the solver gave beyond the
            // circle.
            g.setColour (colour.withAlpha (0.18f));
            g.drawRect (r, 1.0f);
        }
        else if (! c.id.startsWith ("$"))
        {
            // Shrinking by half a unit keeps the 1-unit stroke inside the cell, so outlines of
            // neighbouring cells do not overlap.
            g.setColour (colour.withAlpha (0.55f));
            g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);
        }
    }
}

TEST (LayoutShowcase, PaintsAFixtureLayoutOverTheBackdropAndWritesAPicture)
{
    // The warnings are joined into the failure message, so a bad spec says why it failed.
    const auto result = computeLayout (showcaseSpec());
    EXPECT_TRUE (result.warnings.isEmpty()) << result.warnings.joinIntoString ("; ");
    const auto backdrop = qm::backdropImage (result.width, result.height);

    // The picture is rendered at scale 1 and filled with palette colour 3 before the closure runs.
    const auto picture = kittest::render (result.width, result.height, qm::Palette::colour (3), 1.0f, [&] (juce::Graphics& g) {
        // Without a valid backdrop image, the background fill from render is what shows.
        if (backdrop.isValid())
            g.drawImage (backdrop, juce::Rectangle<float> (0, 0, (float) result.width, (float) result.height));
        g.setColour (qm::Palette::colour (3).withAlpha (0.6f));
        g.fillRect (0, 0, result.width, 36); // where the editor's header goes
        g.fillRect (0, result.height - 26, result.width, 26); // and its help bar
        // Every column header is lit except "drive-col", so the picture shows both pill states; an
        // empty predicate would light them all.
        paintLayout (result, g, 1.0f, [] (const juce::String& id) { return id != "drive-col"; });
        // Painted after paintLayout, so the outlines lie on top of the panels.
        paintCellPlaceholders (g, result);
    });
    // ASSERT stops the test before any pixel reads if the size is off. The loop then samples each
    // panel 6 units in from its bottom-left corner and expects it darker than brightness 90.
    ASSERT_EQ (picture.getWidth(), result.width);

    // Every section's panel is painted where the Result puts it.
    for (const auto& s : result.sections)
        EXPECT_LT (kittest::brightness (picture.getPixelAt ((int) s.bounds.getX() + 6, (int) s.bounds.getBottom() - 6)), 90) << s.id;

    // ASSERT makes a failed write fail the test, while the EXPECT failures above do not prevent
    // the file from being written.
    ASSERT_TRUE (pictures::write (picture, "layout-showcase.png"));
}
} // namespace
