/*
 * Renders the kit's painters into images through kittest::render and checks individual pixels
 * where the geometry says edges, shadows, corners and accents must land. The geometric tests run
 * over three pairs of painter and device scale. A length in design units times their product gives
 * device pixels, so one expectation covers scaling done by the painter and by the display alike.
 * The other tests check snapToPixel's rounding table, the wordmark's width and placement for each
 * justification, and the wind mark's extent and colour.
 */
#include "KitRendering.h"

#include "kit/Painters.h"
#include "kit/Palette.h"
#include "kit/Typefaces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using kittest::brightness;
using kittest::render;

// A painter's own scale and the display's pixel density: lengths in device pixels grow with both.
struct Scales
{
    // `painter` is the scale handed to the painter itself, and `device` is the pixel density
    // handed to render.
    float painter, device;
    float pixels() const { return painter * device; }
};

// Two of the three cases give 2 pixels per unit by different routes, (2, 1) and (1, 2). A painter
// that ignored either scale would fail one of them.
const Scales scaleCases[] { { 1.0f, 1.0f }, { 2.0f, 1.0f }, { 1.0f, 2.0f } };

std::string describeScales (Scales s)
{
    return "painter scale " + std::to_string (s.painter) + ", device scale " + std::to_string (s.device);
}

TEST (DrawPanel, EdgesShadowCornersAndTopAccentSitWhereTheScaleSays)
{
    for (const auto scales : scaleCases)
    {
        SCOPED_TRACE (describeScales (scales));
        const auto s = scales.painter;
        // Truncated to int. With the listed cases this is 1 or 2.
        const auto p = (int) scales.pixels();
        // The image and the panel rectangle are given in painter-scaled units, and render applies
        // the device scale. A design position u therefore lands at pixel u * p.
        const auto image = render ((int) (240 * s), (int) (160 * s), juce::Colours::white, scales.device, [&] (juce::Graphics& g) { qm::drawPanel (g, { 40 * s, 40 * s, 160 * s, 80 * s }, s); });

        const int left = 40 * p, top = 40 * p, midY = 80 * p, midX = 120 * p;
        EXPECT_LT (brightness (image.getPixelAt (left, midY)), 70) << "body at the left edge";
        const auto shadow = brightness (image.getPixelAt (left - 1, midY));
        EXPECT_GT (shadow, 70) << "shadow just outside";
        EXPECT_LT (shadow, 230);
        // The widest shadow layer reaches 4 units out and no further.
        EXPECT_LT (brightness (image.getPixelAt (left - 4 * p, midY)), 255);
        // The pixel one past 4 units out must be untouched white, so the shadow stops at its
        // widest layer.
        EXPECT_EQ (image.getPixelAt (left - 4 * p - 1, midY), juce::Colours::white);

        // A 9-unit corner: along the diagonal the body starts about 2.6 units in.
        const auto inset = 9.0f * (1.0f - std::sqrt (0.5f)) * (float) p;
        const auto outside = (int) std::floor (inset) - 1, inside = (int) std::ceil (inset) + 1;
        EXPECT_GT (brightness (image.getPixelAt (left + outside, top + outside)), 150);
        EXPECT_LT (brightness (image.getPixelAt (left + inside, top + inside)), 90);

        // The amber accent runs along the top edge only.
        const auto accentX = (int) ((40 + 9 + 0.3f * (160 - 18)) * (float) p);
        const auto onLine = image.getPixelAt (accentX, top), below = image.getPixelAt (accentX, top + 4 * p);
        EXPECT_GT (onLine.getRed() - onLine.getBlue(), 15);
        // Four units below the top, red and blue stay within 8 of each other, so the amber tint is
        // confined to the edge.
        EXPECT_LT (std::abs (below.getRed() - below.getBlue()), 8);
        EXPECT_LT (brightness (image.getPixelAt (midX, midY)), 60);
    }
}

TEST (DrawPill, CapsuleRadiusBorderAndLitState)
{
    const auto sage = qm::sectionColour (2);
    const auto background = juce::Colours::black;
    for (const auto scales : scaleCases)
    {
        SCOPED_TRACE (describeScales (scales));
        const auto s = scales.painter;
        const auto p = scales.pixels();
        const auto paint = [&] (bool on) {
            return render ((int) (140 * s), (int) (64 * s), background, scales.device, [&] (juce::Graphics& g) {
                qm::drawPill (g, { 20 * s, 20 * s, 100 * s, 24 * s }, 12 * s, sage, on, {}, qm::headingFont (12 * s), s);
            });
        };
        const auto lit = paint (true), unlit = paint (false);

        // Here p is a float and the positions are truncated after multiplying, so 20 * p is 20 or
        // 40.
        const int left = (int) (20 * p), top = (int) (20 * p), midY = (int) (32 * p);
        EXPECT_GT (brightness (lit.getPixelAt (left, midY)), 60) << "border at the left end";
        // One device pixel outside the left end, the black background must show through almost
        // untouched.
        EXPECT_LT (brightness (lit.getPixelAt (left - (int) p, midY)), 8) << "nothing outside the border";

        // A capsule: on a row r pixels below the top the outline starts where the circle of radius
        // 12 units puts it, not at the rectangle's corner.
        for (const auto rowUnits : { 1.5f, 4.0f })
        {
            const auto row = (int) (20 * p + rowUnits * p);
            // Vertical distance in units from the arc's centre, 12 units below the top, to the
            // centre of the sampled pixel row, which lies half a pixel, or 0.5 / p units, below
            // the row's top. For rowUnits 1.5 at p = 1, dy = 10 and the outline is expected at 20
            // + 12 - sqrt(44), about 25.37.
            const auto dy = 12.0f - rowUnits - 0.5f / p;
            const auto expected = 20 * p + (12.0f - std::sqrt (12.0f * 12.0f - dy * dy)) * p;
            int first = -1;
            for (int x = 0; x < lit.getWidth() && first < 0; ++x)
                if (brightness (lit.getPixelAt (x, row)) > 25)
                    first = x;
            // The tolerance is 1.5 pixels, or 0.75 p once p exceeds 2. With the listed cases it is
            // always 1.5.
            EXPECT_NEAR ((float) first, expected, 1.5f * std::max (1.0f, p / 2.0f)) << "row " << rowUnits;
        }
        // Just inside the rectangle's top-left corner but outside the 12-unit rounding, so nothing
        // must be painted there.
        EXPECT_LT (brightness (lit.getPixelAt (left + 1, top + 1)), 8) << "outside the rounded corner";

        // Lit: a bright highlight along the top and a stronger body than unlit.
        const int centreX = (int) (70 * p);
        // Along the top edge at the centre, only the lit pill is bright. The body sample 6 units
        // above the bottom must also be at least 10 brighter when lit.
        EXPECT_GT (brightness (lit.getPixelAt (centreX, top)), 120);
        EXPECT_LT (brightness (unlit.getPixelAt (centreX, top)), 60);
        EXPECT_GT (brightness (lit.getPixelAt (centreX, (int) (38 * p))),
                   brightness (unlit.getPixelAt (centreX, (int) (38 * p))) + 10);
    }
}

TEST (DrawPill, TextIsLitInTheColourAndDimWhenOff)
{
    const auto lavender = qm::sectionColour (0);
    const auto background = juce::Colours::black;
    const auto paint = [&] (bool on) {
        return render (160, 40, background, 1.0f, [&] (juce::Graphics& g) {
            qm::drawPill (g, { 10, 8, 140, 24 }, 12, lavender, on, "ENVELOPE", qm::headingFont (14), 1.0f);
        });
    };
    // The brightest pixel in the middle band is the text.
    const auto brightestText = [] (const juce::Image& image) {
        juce::Colour best;
        for (int y = 14; y < 26; ++y)
            for (int x = 40; x < 120; ++x)
                if (brightness (image.getPixelAt (x, y)) > brightness (best))
                    best = image.getPixelAt (x, y);
        return best;
    };
    const auto on = brightestText (paint (true)), off = brightestText (paint (false));
    EXPECT_GT (on.getBlue(), on.getGreen() + 20) << "lavender text";
    // When off, the text's red and blue must come within 12 of the given channel values, which
    // leaves room for antialiasing.
    EXPECT_NEAR (off.getRed(), 0x6d, 12) << "dim text";
    EXPECT_NEAR (off.getBlue(), 0x5e, 12);
}

TEST (DrawInset, FrameAmberLineAndSideShadesSitWhereTheScaleSays)
{
    for (const auto scales : scaleCases)
    {
        SCOPED_TRACE (describeScales (scales));
        const auto s = scales.painter;
        const auto p = (int) scales.pixels();
        const auto image = render ((int) (200 * s), (int) (130 * s), juce::Colours::white, scales.device, [&] (juce::Graphics& g) { qm::drawInset (g, { 30 * s, 30 * s, 140 * s, 70 * s }, s); });

        const int left = 30 * p, top = 30 * p, midY = 65 * p, midX = 100 * p;
        EXPECT_LT (brightness (image.getPixelAt (left - 1, midY)), 120) << "dark frame just outside";
        // Three units out the image is untouched white, so the dark frame is narrower than that.
        EXPECT_EQ (image.getPixelAt (left - 3 * p, midY), juce::Colours::white);
        EXPECT_LT (brightness (image.getPixelAt (left + 1, midY)), 30) << "well";

        const auto line = image.getPixelAt (midX, top + 3 * p), under = image.getPixelAt (midX, top + 6 * p);
        // Three units below the top, red must exceed blue by more than 4. Six units down, blue
        // must at least match red.
        EXPECT_GT (line.getRed(), line.getBlue() + 4) << "amber line 3 units down";
        EXPECT_GE (under.getBlue(), under.getRed()) << "cool well below it";

        // The side shades darken the well toward both sides.
        const auto shaded = brightness (image.getPixelAt (left + p, midY));
        const auto open = brightness (image.getPixelAt (left + 20 * p, midY));
        EXPECT_LE (shaded, open);
        // This sample sits 2 units inside the right edge, the counterpart of the left-edge sample
        // above.
        EXPECT_LE (brightness (image.getPixelAt (170 * p - 2 * p, midY)), open);
    }
}

TEST (SnapToPixel, WholeUnitsButNeverThinnerThanADevicePixel)
{
    // The cases fit this rule: round down to whole units, but never below one device pixel (1 /
    // device units), and never raise that minimum above one unit. So 0.4 at device 2 gives 0.5,
    // 0.2 at device 0.5 gives 1, and 3.7 gives 3 at either density.
    const struct
    {
        float length, device, expected;
    } cases[] {
        { 0.4f, 2.0f, 0.5f },
        { 3.7f, 1.0f, 3.0f },
        { 3.7f, 2.0f, 3.0f },
        { 0.4f, 1.0f, 1.0f },
        { 0.2f, 0.5f, 1.0f },
        { 0.0f, 4.0f, 0.25f },
        { 1.0f, 2.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        float snapped = -1.0f;
        // The render exists only to supply a Graphics at the case's device scale. Its pixels are
        // never read.
        render (4, 4, juce::Colours::black, c.device, [&] (juce::Graphics& g) { snapped = qm::snapToPixel (g, c.length); });
        EXPECT_FLOAT_EQ (snapped, c.expected) << c.length << " at device scale " << c.device;
    }
}

TEST (Wordmark, WidthPlacementAndNarrowRectangles)
{
    const auto background = juce::Colours::black;
    const auto cream = qm::Palette::colour (45);
    const float h = 30.0f;

    float natural = 0.0f;
    auto image = render (600, 60, background, 1.0f, [&] (juce::Graphics& g) {
        natural = qm::drawWordmark (g, { 10, 10, 580, h }, cream, juce::Justification::centredLeft);
    });
    // The width drawWordmark returns when the rectangle has room equals wordmarkWidth for the same
    // height.
    EXPECT_NEAR (natural, qm::wordmarkWidth (h), 0.01f);
    EXPECT_GT (natural, 3.0f * h + 100.0f);
    EXPECT_NEAR (kittest::firstChangedColumn (image, background), 10, 2);

    // Right- and centre-justified: the mark starts where the natural width says.
    const struct
    {
        juce::Justification j;
        float left;
    } placements[] {
        { juce::Justification::centredRight, 590.0f - natural },
        { juce::Justification::centred, 300.0f - natural / 2.0f },
    };
    for (const auto& placement : placements)
    {
        image = render (600, 60, background, 1.0f, [&] (juce::Graphics& g) {
            qm::drawWordmark (g, { 10, 10, 580, h }, cream, placement.j);
        });
        EXPECT_NEAR (kittest::firstChangedColumn (image, background), placement.left, 2.0f);
    }

    // Narrower than the natural width: the mark keeps its full size, the text gets the rest.
    float used = 0.0f;
    image = render (200, 60, background, 1.0f, [&] (juce::Graphics& g) {
        used = qm::drawWordmark (g, { 10, 10, 120, h }, cream, juce::Justification::centredLeft);
    });
    // When the rectangle is narrower than the natural width, the used width equals the rectangle's
    // width, 120.
    EXPECT_FLOAT_EQ (used, 120.0f);
    int rightmostMark = -1;
    // Scans the columns up to a few pixels past about 2.3 h (around 69 pixels) from the left edge.
    // The mark must reach to within 3 pixels of that width, showing it kept its full size.
    for (int x = 0; x < 10 + (int) (2.3f * h) + 3; ++x)
        for (int y = 0; y < 60; ++y)
            if (image.getPixelAt (x, y) != background)
                rightmostMark = x;
    EXPECT_GE (rightmostMark, 10 + (int) (2.3f * h) - 3);
}

TEST (WindMark, StaysInItsRectangleInTheMarkColour)
{
    const auto background = juce::Colours::black;
    const auto image = render (120, 60, background, 1.0f, [&] (juce::Graphics& g) {
        // The rectangle is 200 wide but the mark takes at most 2.3 times its 40-unit height, 92
        // units. Its right edge is therefore expected near 20 + 92 = 112, inside the 120-pixel
        // image.
        qm::drawWindMark (g, { 20, 10, 200, 40 }, qm::Palette::colour (56));
    });
    // Up to 2.3 x the height wide, whatever the rectangle's width, plus half a stroke.
    int right = -1, painted = 0;
    juce::Colour brightest;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (const auto c = image.getPixelAt (x, y); c != background)
            {
                right = std::max (right, x);
                ++painted;
                if (brightness (c) > brightness (brightest))
                    brightest = c;
            }
    EXPECT_NEAR (kittest::firstChangedColumn (image, background), 20, 2);
    EXPECT_NEAR (right, 20 + 92, 3);
    EXPECT_GT (painted, 500);
    // The brightest painted pixel must have red at least 40 above blue.
    EXPECT_GT (brightest.getRed(), brightest.getBlue() + 40) << "warm";
}
} // namespace
