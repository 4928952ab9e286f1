// The editor base as a host sees it: the header bars, help bar and content area at a range of
// sizes in both arrangements, resize limits and the aspect ratio held by the constrainer, and
// file drops.
#include "editor/EditorBase.h"

#include "EditorTestSupport.h"
#include "ProbeEditor.h"

#include "editor/HeaderArrangement.h"
#include "support/Pictures.h"

#include <cmath>

using namespace editortest;
using R = juce::Rectangle<int>;

// A fresh editor's scale is its width over the design width: 800 / 800 gives 1 and 1600 / 800
// gives 2. A design width of zero falls back to 1 rather than dividing by it. The size stays 0 x 0
// until something calls setSize.
TEST (EditorBase, AFreshEditorHasTheDefaultDesignSizeAndScaleOne)
{
    FixtureProcessor processor { 3 };
    ProbeEditor editor { processor };
    EXPECT_EQ (editor.getDesignWidth(), 800);
    EXPECT_EQ (editor.getDesignHeight(), 500);
    EXPECT_EQ (editor.getWidth(), 0); // the derived editor sets the size
    editor.setSize (800, 500);
    EXPECT_EQ (editor.getScale(), 1.0f);
    EXPECT_FALSE (editor.isLayoutMode());
    EXPECT_EQ (editor.getHelpBar().defaultText, "fixture tagline");
    // The advanced button exists on a fresh editor, but it is neither added as a child nor shown.
    EXPECT_EQ (editor.getAdvancedButton().getParentComponent(), nullptr);
    EXPECT_FALSE (editor.getAdvancedButton().isVisible());

    editor.setSize (1600, 1000);
    EXPECT_EQ (editor.getScale(), 2.0f);
    editor.setDesignWidth (0);
    EXPECT_EQ (editor.getScale(), 1.0f); // whatever the width
}

TEST (EditorBase, OtherModeLaysOutTheHeaderHelpBarAndContentAtEverySize)
{
    FixtureProcessor processor { 3 };
    ProbeEditor editor { processor };
    editor.setDesignWidth (900);

    // The sizes run from 0.6 to 2.5 times the 900 x 590 design (540 x 354 up to 2250 x 1475), then
    // fall below the minimum at 300 x 200 and down to 0 x 0.
    for (const auto& [w, h] : std::initializer_list<std::pair<int, int>> { { 900, 590 }, { 540, 354 }, { 1350, 885 }, { 2250, 1475 }, { 300, 200 }, { 0, 0 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        editor.setSize (w, h);
        const float s = ambient::editorScale (w, 900);
        // Each expected rectangle is computed by the shared arrangement helpers for the same size
        // and scale. The loop therefore checks that the editor agrees with them, not fixed
        // numbers.
        const auto slots = ambient::otherModeHeader (w, h, s, false);

        EXPECT_EQ (editor.getPresetBar().getBounds(), slots.presetBar);
        EXPECT_EQ (editor.getRandomBar().getBounds(), slots.randomBar);
        EXPECT_EQ (editor.getHelpBar().getBounds(), ambient::helpBarBoundsFor (w, h, s, false));
        EXPECT_EQ (editor.getHelpBar().scale, s);
        EXPECT_EQ (editor.lastContent, ambient::contentAreaFor (w, h, s));
        EXPECT_EQ ((int) editor.getProperties()["qmDarkTop"], ambient::darkTopFor (s));
        // In this arrangement the look and feel is not held at a fixed scale; the layout-mode test
        // below expects the opposite.
        EXPECT_FALSE (editor.getEditorLookAndFeel().fixedScale);
    }

    // At 0.6 of the design: a 21-pixel band, bars at y 4 and 13 high, "qmDarkTop" 22.
    editor.setSize (540, 354);
    EXPECT_EQ (editor.getRandomBar().getY(), 4);
    EXPECT_EQ (editor.getRandomBar().getHeight(), 13);
    EXPECT_EQ ((int) editor.getProperties()["qmDarkTop"], 22);
}

// Both header bars carry "qmOnDark" as true, even with a one-parameter processor and before any
// setSize call.
TEST (EditorBase, TheHeaderBarsAreMarkedOnDark)
{
    FixtureProcessor processor { 1 };
    ProbeEditor editor { processor };
    EXPECT_TRUE ((bool) editor.getPresetBar().getProperties()["qmOnDark"]);
    EXPECT_TRUE ((bool) editor.getRandomBar().getProperties()["qmOnDark"]);
}

// Layout mode fixes the size at 752 x 632 and limits resizing to 0.6 to 2.5 times it: 752 x 0.6 =
// 451.2 gives 451, 632 x 0.6 = 379.2 gives 379, 752 x 2.5 = 1880 and 632 x 2.5 = 1580.
TEST (EditorBase, LayoutModeFixesDesignSizeLimitsAndAspectRatio)
{
    DiceProcessor processor;
    LayoutProbeEditor editor { processor };

    EXPECT_TRUE (editor.isLayoutMode());
    EXPECT_EQ (editor.getWidth(), 752);
    EXPECT_EQ (editor.getHeight(), 632);
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 451);
    EXPECT_EQ (constrainer->getMinimumHeight(), 379);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1880);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1580);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 752.0 / 632.0);
    EXPECT_TRUE (editor.isResizable());

    // The constrainer holds every request to the limits and the ratio.
    for (const auto& request : { R (0, 0, 1000, 1000), R (0, 0, 4000, 300), R (0, 0, 100, 100), R (0, 0, 1504, 1264) })
    {
        SCOPED_TRACE (request.toString());
        // The requests are square, far too wide, too small and exactly double, which covers each
        // limit. The ratio gets 0.01 of slack because width and height are whole pixels.
        editor.setBoundsConstrained (request);
        EXPECT_GE (editor.getWidth(), 451);
        EXPECT_LE (editor.getWidth(), 1880);
        EXPECT_GE (editor.getHeight(), 379);
        EXPECT_LE (editor.getHeight(), 1580);
        EXPECT_NEAR ((double) editor.getWidth() / editor.getHeight(), 752.0 / 632.0, 0.01);
    }
}

TEST (EditorBase, LayoutModeHeaderAtSeveralScales)
{
    DiceProcessor processor;
    LayoutProbeEditor editor { processor };

    for (const int w : { 752, 451, 1128, 1504, 1880 })
    {
        SCOPED_TRACE (w);
        // Heights follow the fixed ratio, rounded: 451 x 632 / 752 = 379.04 gives 379, and 1128
        // gives 948.
        const int h = juce::roundToInt (w * 632.0 / 752.0);
        editor.setSize (w, h);
        // The scale is the width over the 752-unit layout design, so 1128 gives 1.5 and 1880 gives
        // 2.5.
        const float s = (float) w / 752.0f;
        const auto slots = ambient::layoutModeHeader (w, s, 752);

        EXPECT_EQ (editor.getPresetBar().getBounds(), slots.presetBar);
        EXPECT_EQ (editor.getRandomBar().getBounds(), slots.randomBar);
        EXPECT_EQ (editor.getHelpBar().getBounds(), ambient::helpBarBoundsFor (w, h, s, true));
        EXPECT_EQ (editor.lastContent, ambient::contentAreaFor (w, h, s));
        EXPECT_TRUE (editor.getEditorLookAndFeel().fixedScale);
        EXPECT_FLOAT_EQ (editor.getEditorLookAndFeel().scale, s);
    }

    editor.setSize (752, 632);
    EXPECT_EQ ((int) editor.getProperties()["qmDarkTop"], 36);
    // withX (0) drops the random bar's horizontal position, so only its top, width and height are
    // checked at scale 1.
    EXPECT_EQ (editor.getRandomBar().getBounds().withX (0), R (0, 7, 156, 22));
    // The help bar takes the last 26 rows (606 + 26 = 632). The content runs from the 36-pixel
    // dark top down to it, which makes it 570 high.
    EXPECT_EQ (editor.getHelpBar().getBounds(), R (0, 606, 752, 26));
    EXPECT_EQ (editor.getContentArea(), R (0, 36, 752, 570));
    EXPECT_TRUE (editor.getRandomBar().isLayoutMode());
    EXPECT_TRUE (editor.getPresetBar().isLayoutMode());
    EXPECT_TRUE (editor.getPresetBar().getNameButton().layoutMode);
}

TEST (EditorBase, LayoutModeAtWidthZeroKeepsEveryNumberFinite)
{
    DiceProcessor processor;
    LayoutProbeEditor editor { processor };
    const auto presetBefore = editor.getPresetBar().getBounds();
    const auto scaleBefore = editor.getEditorLookAndFeel().scale;

    // At size zero the editor does not rearrange. The bars and the look-and-feel scale keep their
    // 752-wide values, while the help bar is emptied and its scale has to stay finite.
    editor.setSize (0, 0);
    EXPECT_EQ (editor.getPresetBar().getBounds(), presetBefore); // nothing arranged
    EXPECT_FLOAT_EQ (editor.getEditorLookAndFeel().scale, scaleBefore);
    EXPECT_TRUE (std::isfinite (editor.getHelpBar().scale));
    EXPECT_EQ (editor.getHelpBar().getBounds(), R());

    // Painting a zero-sized editor draws nothing and must not trip over the zero scale.
    juce::Image image (juce::Image::ARGB, 1, 1, true);
    juce::Graphics g (image);
    editor.paintEntireComponent (g, false);

    // Growing back to the design size arranges the header again, which shows the zero size left
    // nothing stuck.
    editor.setSize (752, 632);
    EXPECT_EQ (editor.getPresetBar().getBounds(), ambient::layoutModeHeader (752, 1.0f, 752).presetBar);
}

namespace
{
// Counts pixels whose mean of red, green and blue is strictly above level. The region is first
// clipped to the image, so a child reaching past the 80-pixel snapshot is read only where it was
// captured, and a region wholly outside counts 0.
int brightPixelsIn (const juce::Image& image, R region, int level)
{
    int count = 0;
    region = region.getIntersection (image.getBounds());
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); (c.getRed() + c.getGreen() + c.getBlue()) / 3 > level)
                ++count;
    return count;
}
} // namespace

TEST (EditorBase, PictureOfBothHeaderArrangements)
{
    DiceProcessor processor;
    ProbeEditor plain { processor };
    plain.setDesignWidth (900);
    // At design width 900 and width 900 the plain editor is at scale 1, like the compact one at
    // 752.
    plain.setSize (900, 200);
    LayoutProbeEditor compact { processor };

    const auto plainImage = plain.createComponentSnapshot ({ 0, 0, 900, 80 }, true, 1.0f);
    const auto compactImage = compact.createComponentSnapshot ({ 0, 0, 752, 80 }, true, 1.0f);

    // The sheet is 900 wide and 80 + 4 + 80 = 164 high. The plain strip sits on top, then a
    // 4-pixel black gap, then the 752-wide compact strip, which leaves 148 black columns at its
    // right.
    juce::Image sheet (juce::Image::RGB, 900, 164, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::black);
        g.drawImageAt (plainImage, 0, 0);
        g.drawImageAt (compactImage, 0, 84);
    }
    ASSERT_TRUE (pictures::write (sheet, "editor-header.png"));

    // Cream text and glyphs where the bars put their children: the preset name, the arrows and
    // the history buttons, in both arrangements.
    for (auto* editor : std::initializer_list<ambient::EditorBase*> { &plain, &compact })
    {
        const auto image = editor == &plain ? plainImage : compactImage;
        auto& presets = editor->getPresetBar();
        auto& random = editor->getRandomBar();
        // Maps a child's local bounds into editor coordinates. These equal snapshot pixels because
        // both snapshots start at 0, 0 at scale 1.
        const auto inEditor = [editor] (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); };

        EXPECT_GT (brightPixelsIn (image, inEditor (presets.getNameButton()), 140), 10);
        // The arrow is a small glyph, so it needs only more than 3 pixels above 120, against more
        // than 10 above 140 for the name text.
        EXPECT_GT (brightPixelsIn (image, inEditor (presets.getNextButton()), 120), 3);
        EXPECT_GT (brightPixelsIn (image, inEditor (random.getRandomButton()), 120), 10);
    }
    // Compact: the amount shows as a label.
    EXPECT_GT (brightPixelsIn (compactImage, compact.getLocalArea (&compact.getRandomBar().getAmountLabel(), compact.getRandomBar().getAmountLabel().getLocalBounds()), 120), 5);
}
