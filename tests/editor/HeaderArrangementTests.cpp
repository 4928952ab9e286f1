// The editor base's geometry: scale, content area, dark top, help bar and both arrangements of
// the header bars, with the title and wordmark widths measured at run time in the kit's fonts.
#include "editor/HeaderArrangement.h"

#include "EditorTestSupport.h"

#include "kit/Painters.h"
#include "kit/Typefaces.h"

namespace
{
using R = juce::Rectangle<int>;
} // namespace

TEST (EditorGeometry, ScaleContentAreaDarkTopAndHelpBar)
{
    // editorScale divides the window width by the design width, so 752 over 752 gives 1 and 1504
    // over 752 gives 2.
    EXPECT_EQ (ambient::editorScale (752, 752), 1.0f);
    EXPECT_EQ (ambient::editorScale (1504, 752), 2.0f);
    // A design width of zero gives a scale of 1 instead of a division by zero.
    EXPECT_EQ (ambient::editorScale (500, 0), 1.0f);
    // The narrowest width, 451, gives its exact float quotient of about 0.5997, which is why the
    // minimum case below uses 451 / 752 and not 0.6.
    EXPECT_FLOAT_EQ (ambient::editorScale (451, 752), 451.0f / 752.0f); // not exactly 0.6

    // One window size and scale, with the content area, dark top height and help bar it should
    // produce. The help bar is given twice: once for the layout arrangement (helpBarBoundsFor with
    // true) and once for the plain one (false).
    struct Case
    {
        int w, h;
        float s;
        R content;
        int darkTop;
        R layoutHelp, plainHelp;
    };

    const float minimum = 451.0f / 752.0f;
    // At scale 1 the header is 36 high and the help bar 26, so 632 - 36 - 26 leaves 570 for
    // content. At 0.6 the content's y truncates 21.6 to 21, but darkTop rounds it to 22. The
    // layout help bar rounds 15.6 to 16 and sits at 338, while the plain bar truncates to 15 and
    // sits at 339. The content height uses the truncated bar: 354 - 21 - 15 = 318.
    const Case cases[] {
        { 752, 632, 1.0f, { 0, 36, 752, 570 }, 36, { 0, 606, 752, 26 }, { 0, 606, 752, 26 } },
        { 540, 354, 0.6f, { 0, 21, 540, 318 }, 22, { 0, 338, 540, 16 }, { 0, 339, 540, 15 } },
        { 451, 379, minimum, { 0, 21, 451, 343 }, 22, { 0, 363, 451, 16 }, { 0, 364, 451, 15 } },
        // 36 x 0.625 = 22.5 rounds to the even 22; 26 x 0.625 = 16.25.
        { 500, 400, 0.625f, { 0, 22, 500, 362 }, 22, { 0, 384, 500, 16 }, { 0, 384, 500, 16 } },
        { 1504, 1264, 2.0f, { 0, 72, 1504, 1140 }, 72, { 0, 1212, 1504, 52 }, { 0, 1212, 1504, 52 } },
        // Shorter than the header: the content keeps its y and has no height; the help bar
        // takes what there is.
        { 300, 20, 1.0f, { 0, 36, 300, 0 }, 36, { 0, 0, 300, 20 }, { 0, 0, 300, 20 } },
    };

    for (const auto& c : cases)
    {
        // The trace names the window size on any failure, since every case runs the same four
        // checks.
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        EXPECT_EQ (ambient::contentAreaFor (c.w, c.h, c.s), c.content);
        EXPECT_EQ (ambient::darkTopFor (c.s), c.darkTop);
        // Only this flag changes the help bar, and it matters only where 26 x s has a fraction: at
        // 0.6 the layout bar is 16 and the plain bar 15.
        EXPECT_EQ (ambient::helpBarBoundsFor (c.w, c.h, c.s, true), c.layoutHelp);
        EXPECT_EQ (ambient::helpBarBoundsFor (c.w, c.h, c.s, false), c.plainHelp);
    }
}

TEST (EditorGeometry, OtherModeHeaderFollowsTheMeasuredReserves)
{
    // advanced says whether the header holds an advanced slot as well as the preset and random
    // bars.
    struct Case
    {
        int w, h;
        float s;
        bool advanced;
    };

    // The last three cases are narrower than the reserves, or have scale 0, so every width below
    // must clamp instead of going negative.
    const Case cases[] {
        { 900, 590, 1.0f, false },
        { 900, 590, 1.0f, true },
        { 540, 354, 0.6f, false },
        { 1350, 885, 1.5f, true },
        { 2250, 1475, 2.5f, false },
        { 420, 300, 1.0f, true },
        { 120, 300, 1.0f, false },
        { 0, 0, 0.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " at " + juce::String (c.s));
        // The expected slots are rebuilt step by step below from the measured font widths, so the
        // case list holds no pixel values.
        const auto slots = ambient::otherModeHeader (c.w, c.h, c.s, c.advanced);

        // band is the header height, 36 x s truncated, but never more than the window height.
        const int band = juce::jmin (c.h, (int) (36.0f * c.s));
        // The bars are inset by y from the top and bottom of the band, and their height floors at
        // 0 when the band is thinner than both insets.
        const int y = (int) (7.0f * c.s);
        const int barHeight = juce::jmax (band - 2 * y, 0);
        // k is the wordmark's font size: 30% of the band, between 8 and 11 x s. At s 1 the band is
        // 36, giving 10.8. At 0.6 the band is 21, and 6.3 rises to 8.
        const float k = 0.3f * (float) band < 8.0f ? 8.0f : juce::jmin (0.3f * (float) band, 11.0f * c.s);
        // spanEnd is where the bars must stop, left of the wordmark and a 30 x s gap. The reserve
        // is capped at w, so spanEnd cannot go below 0.
        const int spanEnd = c.w - juce::jmin (c.w, (int) (30.0f * c.s + qm::wordmarkWidth (k)));
        // The title reserve is the measured title width at 15.5 x s plus 40 x s of padding, capped
        // at spanEnd so it never passes the wordmark.
        const int title = juce::jmin (spanEnd, (int) (qm::textWidth (qm::titleFont (15.5f * c.s), "Quillane") + 40.0f * c.s));

        // The random bar takes up to 230 x s of the room between the title and spanEnd,
        // right-aligned against spanEnd.
        const int randomWidth = juce::jmin (spanEnd - title, (int) (230.0f * c.s));
        EXPECT_EQ (slots.randomBar, R (spanEnd - randomWidth, y, randomWidth, barHeight));

        int rest = spanEnd - title - randomWidth;
        // A 12 x s gap comes out of what is left, but only as much as there is, so rest stays at
        // or above 0.
        rest -= juce::jmin (rest, (int) (12.0f * c.s));
        if (c.advanced)
        {
            // The advanced slot takes up to 84 x s, right-aligned against the gap before the
            // random bar, and another gap follows it.
            const int advancedWidth = juce::jmin (rest, (int) (84.0f * c.s));
            EXPECT_EQ (slots.advanced, R (title + rest - advancedWidth, y, advancedWidth, barHeight));
            rest -= advancedWidth;
            rest -= juce::jmin (rest, (int) (12.0f * c.s));
        }
        else
        {
            EXPECT_TRUE (slots.advanced.isEmpty());
        }

        // The preset bar takes up to 300 x s and is centred in the room left after the title. The
        // halving truncates, so an odd leftover puts the extra pixel on the right.
        const int presetWidth = juce::jmin (rest, (int) (300.0f * c.s));
        EXPECT_EQ (slots.presetBar, R (title + (rest - presetWidth) / 2, y, presetWidth, barHeight));

        // Whatever the width, the bars stay between the title and the wordmark, apart.
        EXPECT_GE (slots.presetBar.getX(), title);
        EXPECT_LE (slots.presetBar.getRight(), slots.randomBar.getX());
        // spanEnd is floored at 0 so the zero-width case still compares against an edge inside the
        // window.
        EXPECT_LE (slots.randomBar.getRight(), juce::jmax (spanEnd, 0));
    }
}

TEST (EditorGeometry, OtherModeAtScaleZeroPointSixHasAThirteenPixelBar)
{
    const auto slots = ambient::otherModeHeader (540, 354, 0.6f, false);
    // 7 x 0.6 = 4.2 truncates to a top inset of 4.
    EXPECT_EQ (slots.randomBar.getY(), 4);
    EXPECT_EQ (slots.randomBar.getHeight(), 13); // band (int) 21.6 = 21, less twice 4
    EXPECT_EQ (slots.presetBar.getHeight(), 13);
    EXPECT_EQ (slots.randomBar.getWidth(), 138); // (int) (230 x 0.6)
}

// The layout arrangement is worked out in design units and then scaled as a whole, so its expected
// numbers are floats until each edge is rounded.
TEST (EditorGeometry, LayoutModeHeaderIsOneArrangementInDesignUnitsScaledAsAWhole)
{
    struct Case
    {
        int designWidth;
        float s;
    };

    // 900 at 0.6: width / scale is 899.99994 in float, yet the editor spans its 900 design units.
    const Case cases[] { { 752, 1.0f }, { 752, 0.6f }, { 752, 1.5f }, { 752, 2.5f }, { 600, 1.0f }, { 600, 2.0f }, { 960, 1.0f }, { 960, 0.75f }, { 900, 0.6f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.designWidth) + " at " + juce::String (c.s));
        // The window width is rounded from the design width times the scale, and the scale is then
        // recomputed from it as the editor would. So s can differ slightly from c.s.
        const int w = juce::roundToInt ((float) c.designWidth * c.s);
        const float s = ambient::editorScale (w, c.designWidth);
        const float f = (float) c.designWidth;
        // designUnitsAcross must give back the design width exactly, even where w / s lands a
        // fraction short in float.
        EXPECT_EQ (ambient::designUnitsAcross (w, s, c.designWidth), f);
        const auto slots = ambient::layoutModeHeader (w, s, c.designWidth);

        // The title reserve is the first brand text at 17 with its kerning plus 14. From 900 units
        // a second, smaller brand text adds its width plus 14. A final 20 of padding follows.
        float title = qm::textWidth (qm::brandFont (17.0f, 0).withExtraKerningFactor (0.3f), "ZEPH") + 14.0f;
        if (f >= 900.0f)
            title += qm::textWidth (qm::brandFont (10.0f, 1).withExtraKerningFactor (0.26f), "ROZIVOD OVID") + 14.0f;
        title += 20.0f;
        // From 680 units the reserve is the measured wordmark at 12.5 plus 24; below that it is a
        // fixed 56.2.
        const float mark = f >= 680.0f ? qm::wordmarkWidth (12.5f) + 24.0f : 56.2f;
        EXPECT_FLOAT_EQ (ambient::layoutTitleReserve (f), title);
        EXPECT_FLOAT_EQ (ambient::layoutWordmarkReserve (f), mark);

        // m is the preset bar's right limit: the random bar's 156 and an 8-unit gap, taken from
        // where the wordmark reserve begins.
        const float m = f - mark - 164.0f;
        // The preset bar is as wide as the room between the title and m allows, less an 8-unit
        // gap, up to 244.
        const float o = juce::jmin (m - title - 8.0f, 244.0f);
        const float centred = f / 2.0f - o / 2.0f;
        // The preset bar is centred on the whole editor where that clears the title, but never so
        // far right that it passes m. Where centring would overlap the title, it starts right at
        // the title's edge.
        const float x = title > centred ? title : juce::jmin (m - o, centred);

        // Each value is scaled and then rounded on its own, including the 7-unit inset and the
        // 22-unit height.
        EXPECT_EQ (slots.presetBar, R (juce::roundToInt (x * s), juce::roundToInt (7.0f * s), juce::roundToInt (o * s), juce::roundToInt (22.0f * s)));
        // The random bar is always 156 units wide and ends where the wordmark reserve begins.
        EXPECT_EQ (slots.randomBar, R (juce::roundToInt ((f - mark - 156.0f) * s), juce::roundToInt (7.0f * s), juce::roundToInt (156.0f * s), juce::roundToInt (22.0f * s)));
        EXPECT_LE (slots.presetBar.getRight(), slots.randomBar.getX());
    }
}

TEST (EditorGeometry, LayoutModeHeaderKnownNumbers)
{
    // At design size the random bar is 156 x 22 at y 7, ending 24 units left of the wordmark.
    const auto atDesign = ambient::layoutModeHeader (752, 1.0f, 752);
    EXPECT_EQ (atDesign.randomBar.getWidth(), 156);
    EXPECT_EQ (atDesign.randomBar.getHeight(), 22);
    EXPECT_EQ (atDesign.randomBar.getY(), 7);
    EXPECT_EQ (atDesign.randomBar.getRight(), juce::roundToInt (752.0f - qm::wordmarkWidth (12.5f) - 24.0f));

    // Below 680 units the brand mark replaces the wordmark: a fixed reserve of 56.2 units.
    EXPECT_EQ (ambient::layoutModeHeader (600, 1.0f, 600).randomBar, R (388, 7, 156, 22)); // 600 - 56.2 - 156 = 387.8
    // The same arrangement at twice the size doubles every unit before rounding: 7 becomes 14, 22
    // becomes 44 and 156 becomes 312.
    EXPECT_EQ (ambient::layoutModeHeader (1200, 2.0f, 600).randomBar, R (776, 14, 312, 44)); // 387.8 x 2 = 775.6
}

TEST (EditorGeometry, LayoutModeHeaderBelowOnePixelArrangesNothing)
{
    // A zero-width editor has a scale of 0: width / scale would be 0 / 0.
    for (const float s : { 0.0f, ambient::editorScale (0, 752), std::numeric_limits<float>::quiet_NaN() })
    {
        // Whether the scale is 0, the scale a zero width gives, or NaN, both slots come back as
        // empty rectangles instead of positions built from a division.
        const auto slots = ambient::layoutModeHeader (0, s, 752);
        EXPECT_EQ (slots.presetBar, R());
        EXPECT_EQ (slots.randomBar, R());
    }
}
