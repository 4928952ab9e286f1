// What the layout painter draws, checked by pixels at positions computed from the Result:
// panels, titles and their shrinking, column separators, lit and unlit header pills, captions.
#include "LayoutFixtures.h"

#include "layout/PaintLayout.h"

#include "kit/KitRendering.h"
#include "kit/Painters.h"
#include "kit/Typefaces.h"

#include <set>

namespace
{
using namespace layouttest;
using kittest::brightness;

// Paints at `scale` as the editor does: the layout's own scale, one image pixel per device pixel.
juce::Image paintAt (const Result& result, float scale, juce::Colour background, const HeaderPredicate& lit = {})
{
    // Each side is rounded on its own. For example, 260 by 60 at scale 2 gives a 520 by 120 image,
    // drawn at Graphics scale 1 with paintLayout told the scale.
    const auto w = juce::roundToInt ((float) result.width * scale), h = juce::roundToInt ((float) result.height * scale);
    // An empty predicate is passed through as it is; the header pill test shows it lights every
    // header.
    return kittest::render (w, h, background, 1.0f, [&] (juce::Graphics& g) { paintLayout (result, g, scale, lit); });
}

// Requiring red > green > blue excludes the grey test background, whose three channels are equal.
// The red-blue gap and the brightness floor exclude darker panel pixels.
bool isTitleColour (juce::Colour c)
{
    // 0xffcbb89f over a dark panel: warm, fairly bright.
    return brightness (c) > 80 && c.getRed() > c.getGreen() && c.getGreen() > c.getBlue() && c.getRed() - c.getBlue() > 15;
}

// A bounding box of matching pixels with inclusive edges. right stays -1 when nothing matched, and
// left and top start at int max so the first match sets them.
struct PixelExtent
{
    int left = std::numeric_limits<int>::max(), right = -1, top = std::numeric_limits<int>::max(), bottom = -1;
    bool empty() const { return right < 0; }
    // Inclusive: a box whose top and bottom are both 10 is 1 pixel high.
    int height() const { return bottom - top + 1; }
};

// The area is clipped to the image first, so rectangles that are scaled up or sit partly outside
// the image read no pixel beyond it.
PixelExtent extentOf (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& matches)
{
    PixelExtent e;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (matches (image.getPixelAt (x, y)))
            {
                e.left = std::min (e.left, x);
                e.right = std::max (e.right, x);
                e.top = std::min (e.top, y);
                e.bottom = std::max (e.bottom, y);
            }
    return e;
}

// Builds a section directly, without the solver. The field after the bounds repeats the height,
// members stay empty, and a dice section gets the id with "$dice" appended as its dice id.
LayoutSection sectionAt (const juce::String& id, const juce::String& title, Rect b, bool dice)
{
    return { id, title, { b.x, b.y, b.w, b.h }, b.h, {}, dice ? id + "$dice" : juce::String() };
}

TEST (PaintLayout, PanelsAndTitlesWithTitlesShrinkingToTheirRoom)
{
    const juce::String title = "Sympathetic strings";
    // Measured on the upper-cased title at the 11.5 font height. The rooms below are derived from
    // this width.
    const auto naturalWidth = qm::textWidth (qm::headingFont (11.5f), title.toUpperCase());
    ASSERT_GT (naturalWidth, 60.0f);

    // Rooms (width - 24, - 22 more with a dice cell): wide enough, 10/11.5 of the text, far too small.
    const auto roomFor = [&] (float height) { return naturalWidth * height / 11.5f; };
    Result result;
    // Leaves room for the three panels plus gaps and margins, rounded up to a multiple of 8. A
    // natural width of 100 gives 8 × ceil (520 / 8) = 520.
    result.width = 8 * (int) std::ceil ((naturalWidth * 2.6f + 260.0f) / 8.0f);
    result.height = 140;
    // The wide panel has 40 units more than its title needs. The narrow and tiny panels add 46,
    // which is the 24-unit margins plus 22 for the dice, so their rooms are exactly roomFor (10)
    // and roomFor (6).
    const auto wideW = naturalWidth + 24 + 40, narrowW = roomFor (10) + 46, tinyW = roomFor (6) + 46;
    result.sections = { sectionAt ("wide", title, { 10, 10, wideW, 120 }, false),
                        sectionAt ("narrow", title, { 20 + wideW, 10, narrowW, 120 }, true),
                        sectionAt ("tiny", title, { 30 + wideW + narrowW, 10, tinyW, 120 }, true) };
    // Keeps more than 10 units of background right of the last panel, so the pixel read at width -
    // 3 falls outside every panel.
    ASSERT_LT (result.sections[2].bounds.getRight() + 10, (float) result.width);

    const juce::Colour background (0xff808080);
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = paintAt (result, scale, background);
        // Converts a unit position to the nearest device pixel at this scale.
        const auto px = [scale] (float v) { return juce::roundToInt (v * scale); };

        std::vector<PixelExtent> titles;
        for (const auto& s : result.sections)
        {
            const auto& b = s.bounds;
            // A point 80 units down the panel lies below the title band, so it must show the dark
            // panel body.
            EXPECT_LT (brightness (image.getPixelAt (px (b.getCentreX()), px (b.getY() + 80))), 70) << "panel body of " << s.id;
            const auto room = b.getWidth() - 24 - (s.diceId.isEmpty() ? 0 : 22);
            // The title band below the panel's amber top line.
            const auto band = juce::Rectangle<float> (b.getX(), b.getY() + 3, b.getWidth(), 21) * scale;
            // Only title-coloured pixels count, so the panel's amber top line and the dark body do
            // not widen the extent.
            const auto t = extentOf (image, band.getSmallestIntegerContainer(), isTitleColour);
            ASSERT_FALSE (t.empty()) << "title of " << s.id;
            // One pixel of tolerance on each side allows for antialiasing at the text edges.
            EXPECT_GE (t.left, px (b.getX() + 12) - 1) << s.id;
            EXPECT_LE (t.right, px (b.getX() + 12 + room) + 1) << s.id << ": the title stays in its room";
            titles.push_back (t);
        }
        EXPECT_EQ (image.getPixelAt (image.getWidth() - 3, image.getHeight() / 2), background) << "outside every panel";

        // Wide: the text at its natural width (the measure includes the spacing after the last
        // letter). Narrow: shrunk so that it fills its room.
        EXPECT_NEAR (titles[0].right - titles[0].left, naturalWidth * scale, 5.0f * scale);
        // The narrow room equals roomFor (10), so a title shrunk to fill it ends at the room's
        // right edge, within 5 units.
        const auto narrowRoom = result.sections[1].bounds.getWidth() - 46;
        EXPECT_NEAR (titles[1].right, (result.sections[1].bounds.getX() + 12 + narrowRoom) * scale, 5.0f * scale);

        // Capital letters: the glyph height follows the font height, 11.5, 10 and the floor 9.
        const auto h0 = (float) titles[0].height();
        EXPECT_NEAR ((float) titles[1].height(), h0 * 10.0f / 11.5f, 1.5f);
        EXPECT_NEAR ((float) titles[2].height(), h0 * 9.0f / 11.5f, 1.5f);
        EXPECT_LE (titles[2].height(), titles[1].height());
    }

    // Title colour: the brightest title pixel of the wide section is the title colour itself.
    const auto image = paintAt (result, 2.0f, background);
    // Starts as transparent black, so the first brighter pixel replaces it.
    juce::Colour brightest;
    for (int y = 20; y < 68; ++y)
        for (int x = 20; x < juce::roundToInt (wideW * 2); ++x)
            if (brightness (image.getPixelAt (x, y)) > brightness (brightest))
                brightest = image.getPixelAt (x, y);
    const juce::Colour titleColour (0xffcbb89f);
    // A tolerance of 12 per channel absorbs blending at glyph edges, where even the brightest
    // pixel may not be fully covered.
    EXPECT_NEAR (brightest.getRed(), titleColour.getRed(), 12);
    EXPECT_NEAR (brightest.getGreen(), titleColour.getGreen(), 12);
    EXPECT_NEAR (brightest.getBlue(), titleColour.getBlue(), 12);
}

// One separator scenario: the two headers' rectangles, extra cells that may widen a column, and
// the expected device-pixel x of the separator.
struct SeparatorCase
{
    const char* name;
    float scale;
    Rect previous, next;
    std::vector<LayoutCell> cells;
    std::optional<float> x; // the separator's rounded position in device pixels, none when absent
};

TEST (PaintLayout, ColumnSeparatorsSitBetweenNeighbouringColumns)
{
    // Cells of kind 2 whose colour index matches a header's colour index (0 for "p", 1 for "n")
    // belong to that header's column.
    const auto cell = [] (int colour, Rect b) { return LayoutCell { "k", b.x, b.y, b.w, b.h, 2, 0, colour }; };
    // Header case: "p" ends at 120 and "n" starts at 129, so the midpoint is 124.5 and it rounds
    // to 125. A colour-0 cell reaching 125 moves the midpoint to 127. A colour-1 cell starting at
    // 110 overlaps "p" and falls back to 125. At scale 2, 249 comes from 124.5 × 2.
    const SeparatorCase cases[] {
        { "midway between the headers, a half rounding away from zero", 1, { 20, 30, 100, 16 }, { 129, 30, 100, 16 }, {}, 125.0f },
        { "at scale 2", 2, { 20, 30, 100, 16 }, { 129, 30, 100, 16 }, {}, 249.0f },
        { "midway between the columns' cells when they reach past the headers", 1, { 20, 30, 100, 16 }, { 129, 30, 100, 16 }, { cell (0, { 20, 60, 105, 50 }) }, 127.0f },
        { "overlapping columns fall back to the headers", 1, { 20, 30, 100, 16 }, { 129, 30, 100, 16 }, { cell (1, { 110, 60, 50, 50 }) }, 125.0f },
        { "a cell outside the section does not widen its column", 1, { 20, 30, 100, 16 }, { 129, 30, 100, 16 }, { cell (0, { 20, 250, 200, 10 }) }, 125.0f },
        { "headers one unit apart in height are still neighbours", 1, { 20, 30, 100, 16 }, { 129, 31, 100, 16 }, {}, 125.0f },
        { "headers two units apart get no separator", 1, { 20, 30, 100, 16 }, { 129, 32, 100, 16 }, {}, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Result result;
        result.width = 260;
        result.height = 280;
        // A single 260 by 200 section holds both headers. Its empty title leaves only the panel,
        // pills and separator to paint.
        result.sections = { sectionAt ("s", {}, { 0, 0, 260, 200 }, false) };
        // Headers are {id, label, x, y, w, h, colour index, round}.
        result.columnHeaders = { { "p", {}, c.previous.x, c.previous.y, c.previous.w, c.previous.h, 0, false },
                                 { "n", {}, c.next.x, c.next.y, c.next.w, c.next.h, 1, false } };
        result.cells = c.cells;

        const auto s = c.scale;
        const auto image = paintAt (result, s, juce::Colours::black);
        // A reference of the panel alone, painted the same way, so any pixel that differs from it
        // was added by the separator or pills.
        const auto panelOnly = kittest::render (image.getWidth(), image.getHeight(), juce::Colours::black, 1.0f, [&] (juce::Graphics& g) { qm::drawPanel (g, { 0, 0, 260 * s, 200 * s }, s); });

        const auto changedAt = [&] (int x, int y) { return image.getPixelAt (x, y) != panelOnly.getPixelAt (x, y); };
        // At 100 units down the pills (y 30 to 46) are far above, so only a separator can change
        // this row.
        const auto row = juce::roundToInt (100 * s);
        std::set<int> changed;
        for (int x = 0; x < image.getWidth(); ++x)
            if (changedAt (x, row))
                changed.insert (x);

        if (! c.x.has_value())
        {
            EXPECT_TRUE (changed.empty());
            continue;
        }

        // A shadow line from x - 0.5 s and a light line from x + 0.5 s, each max (0.75 s, 1) wide.
        const auto x = *c.x, lineWidth = std::max (0.75f * s, 1.0f);
        std::set<int> expected;
        for (const auto left : { x - 0.5f * s, x + 0.5f * s })
            for (auto px = (int) std::floor (left); (float) px < left + lineWidth; ++px)
                expected.insert (px);
        EXPECT_EQ (changed, expected);

        // From 14 units under the next header down to 22 units above the section's bottom.
        const auto top = (c.next.y + c.next.h) * s + 14 * s, bottom = (200 - 22) * s;
        // x - 1 lies in the shadow line's span, for example 124 when x is 125.
        const auto column = (int) x - 1;
        // Checked one or two pixels inside and outside each end, so rounding of the end points
        // does not decide the result.
        EXPECT_TRUE (changedAt (column, (int) top + 1));
        EXPECT_TRUE (changedAt (column, (int) bottom - 2));
        EXPECT_FALSE (changedAt (column, (int) top - 2));
        EXPECT_FALSE (changedAt (column, (int) bottom + 2));
    }
}

TEST (PaintLayout, HeaderPillsLitByThePredicateWithTheirCornerRadius)
{
    Result result;
    result.width = 260;
    result.height = 60;
    // Both headers have the same size. Only the second asks for a round header, which the corner
    // check below tells apart.
    result.columnHeaders = { { "p", {}, 20, 20, 100, 16, 0, false }, { "n", {}, 140, 20, 100, 16, 1, true } };

    const juce::Colour background (0xff15161a);
    const auto allLit = paintAt (result, 2, background);
    const auto noneLit = paintAt (result, 2, background, [] (const juce::String&) { return false; });
    const auto onlyP = paintAt (result, 2, background, [] (const juce::String& id) { return id == "p"; });

    // At scale 2 a 100 by 16 header becomes 200 by 32. Shrinking it by 24 and 8 pixels leaves a
    // 152 by 16 body clear of edges and corners.
    const auto region = [] (const ColumnHeader& h) { return (h.bounds() * 2.0f).reduced (24, 8).toNearestInt(); };
    // Averages brightness over a rectangle, computed as a long sum divided by the pixel count.
    const auto mean = [] (const juce::Image& image, juce::Rectangle<int> r) {
        long sum = 0;
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                sum += brightness (image.getPixelAt (x, y));
        return (double) sum / (double) (r.getWidth() * r.getHeight());
    };
    // True only if every pixel in the rectangle is identical in the two images.
    const auto same = [] (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> r) {
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    for (const auto& h : result.columnHeaders)
    {
        SCOPED_TRACE (h.id);
        const auto body = region (h);
        // A lit pill must be brighter on average by more than 8 brightness levels.
        EXPECT_GT (mean (allLit, body), mean (noneLit, body) + 8) << "an empty predicate lights every header";
        // The 4-pixel margin takes in each pill's edges too. This checks that lighting one header
        // leaves its neighbour's pixels exactly as in the image where that neighbour has the same
        // state.
        const auto whole = (h.bounds() * 2.0f).expanded (4).toNearestInt();
        EXPECT_TRUE (same (onlyP, h.id == "p" ? allLit : noneLit, whole)) << "each header follows the predicate for its id";
    }

    // Just inside the top-left corner: covered by a 5-unit corner, outside the 8-unit (round) one.
    const auto corner = [&] (const ColumnHeader& h) { return allLit.getPixelAt ((int) (h.x * 2) + 3, (int) (h.y * 2) + 3); };
    EXPECT_NE (corner (result.columnHeaders[0]), background);
    EXPECT_EQ (corner (result.columnHeaders[1]), background);
}

TEST (PaintLayout, CaptionsCentredInTheirRectangles)
{
    Result result;
    result.width = 200;
    result.height = 60;
    // Labels are {text, x, y, w, h}. The 134.4 width leaves uneven slack, so centring is tested
    // with a fractional centre.
    result.labels = { { "Resonator", 20, 20, 134.4f, 14 } };

    const auto image = paintAt (result, 2, juce::Colour (0xff15161a));
    // Requiring red at least as high as blue excludes background pixels whose blue exceeds their
    // red.
    const auto isCaption = [] (juce::Colour c) { return brightness (c) > 60 && c.getRed() >= c.getBlue(); };
    const auto text = extentOf (image, image.getBounds(), isCaption);
    ASSERT_FALSE (text.empty());

    const auto label = result.labels[0].bounds() * 2.0f;
    // Horizontal extent must stay within the scaled label, with one pixel of vertical slack for
    // glyphs that overhang the line box.
    EXPECT_GE (text.left, (int) label.getX());
    EXPECT_LE (text.right, (int) label.getRight());
    EXPECT_GE (text.top, (int) label.getY() - 1);
    EXPECT_LE (text.bottom, (int) label.getBottom() + 1);
    // Uses the midpoint of the inclusive span. For example, pixels 110 to 238 give 174.5, against
    // the label centre (20 + 67.2) × 2 = 174.4.
    EXPECT_NEAR ((text.left + text.right + 1) / 2.0f, label.getCentreX(), 2.0f);
    // At scale 2 the caption is measured in the plain body typeface at 24, so the ink width should
    // match it within 4 pixels.
    const auto width = qm::textWidth (qm::makeFont (qm::bodyTypeface(), 24.0f, juce::Font::plain), "Resonator");
    EXPECT_NEAR ((float) (text.right - text.left + 1), width, 4.0f);

    // The brightest pixel inside the caption's box stands for the caption colour, since
    // antialiased edges are blended with the background.
    juce::Colour brightest;
    for (int y = text.top; y <= text.bottom; ++y)
        for (int x = text.left; x <= text.right; ++x)
            if (brightness (image.getPixelAt (x, y)) > brightness (brightest))
                brightest = image.getPixelAt (x, y);
    const juce::Colour captionColour (0xffd0bfa6);
    EXPECT_NEAR (brightest.getRed(), captionColour.getRed(), 12);
    EXPECT_NEAR (brightest.getGreen(), captionColour.getGreen(), 12);
    EXPECT_NEAR (brightest.getBlue(), captionColour.getBlue(), 12);
}
} // namespace
