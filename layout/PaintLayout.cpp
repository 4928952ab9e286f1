/*
 * Draws the layout's non-control parts in four passes: every section panel with its title, then
 * the column separators of every section, then the header pills, then the captions, so later
 * passes cover earlier ones. All geometry stays in design units until drawing, where each
 * rectangle and size is multiplied by the scale.
 */
#include "layout/PaintLayout.h"

#include "kit/Painters.h"
#include "kit/Palette.h"
#include "kit/Typefaces.h"
#include "layout/LayoutMetrics.h"

#include <algorithm>
#include <cmath>

namespace qm::layout
{
namespace
{
constexpr int titleEntry = 23; // 0xffcbb89f
constexpr int captionEntry = 68; // 0xffd0bfa6
constexpr int shadowLineEntry = 32; // 0xff2d2e33
constexpr int lightLineEntry = 41; // 0xffffffff
constexpr float titleHeight = 11.5f, smallestTitleHeight = 9.0f;
// The dice square and its gap together, so a title stops short of the dice cell.
constexpr float diceRoom = 22.0f;

juce::Rectangle<float> scaled (juce::Rectangle<float> r, float s)
{
    return { r.getX() * s, r.getY() * s, r.getWidth() * s, r.getHeight() * s };
}

void paintSection (juce::Graphics& g, const LayoutSection& section, float s)
{
    const auto& b = section.bounds;
    drawPanel (g, scaled (b, s), s);

    auto room = std::max (b.getWidth() - 2.0f * sectionPadding, 0.0f);
    if (section.diceId.isNotEmpty())
        room = std::max (room - diceRoom, 0.0f);

    // A title too wide for its room shrinks to fit, but never below the smallest heading size.
    const auto text = section.title.toUpperCase();
    auto font = headingFont (titleHeight * s);
    const auto width = textWidth (font, text);
    if (width > room * s && room > 0.0f)
        font = headingFont (std::max (room * s * titleHeight * s / width, smallestTitleHeight * s));

    g.setColour (Palette::colour (titleEntry));
    g.setFont (font);
    g.drawText (text, juce::Rectangle<float> ((b.getX() + sectionPadding) * s, b.getY() * s, room * s, titleBand * s), juce::Justification::centredLeft, false);
}

// A column's extent: its header and every cell of its colour that lies in the section.
juce::Rectangle<float> columnExtent (const Result& result, const LayoutSection& section, juce::Rectangle<float> header)
{
    // The header is matched by exact bounds to learn its colour index; an unmatched header is its
    // own extent.
    const ColumnHeader* match = nullptr;
    for (const auto& h : result.columnHeaders)
        if (h.bounds() == header)
            match = &h; // the last match wins

    auto extent = header;
    if (match == nullptr)
        return extent;

    // Cells of the column's colour whose centres lie in the section widen the extent.
    for (const auto& cell : result.cells)
        if (cell.colourIndex == match->colourIndex && section.bounds.contains (cell.bounds().getCentre()))
            extent = extent.getUnion (cell.bounds()); // an empty rectangle does not enlarge it
    return extent;
}

void paintSeparators (juce::Graphics& g, const Result& result, const LayoutSection& section, float s)
{
    std::vector<juce::Rectangle<float>> headers;
    for (const auto& h : result.columnHeaders)
        if (section.bounds.contains (h.bounds().getCentre())) // left and top inclusive, right and bottom not
            headers.push_back (h.bounds());
    std::stable_sort (headers.begin(), headers.end(), [] (auto a, auto b) { return a.getX() < b.getX(); });

    for (size_t i = 1; i < headers.size(); ++i)
    {
        const auto p = headers[i - 1], n = headers[i];
        // Only neighbouring headers on the same line, within 1 unit of each other in height, get a
        // separator.
        if (std::abs (p.getY() - n.getY()) > 1.0f)
            continue;

        auto position = (p.getRight() + n.getX()) / 2.0f;
        const auto pExtent = columnExtent (result, section, p), nExtent = columnExtent (result, section, n);
        // The line defaults to the middle of the gap between the two pills, but moves to the
        // middle of the gap between the columns' contents when they do not overlap: extents ending
        // at 220 and starting at 240 put it at 230.
        if (nExtent.getX() > pExtent.getRight())
            position = (pExtent.getRight() + nExtent.getX()) / 2.0f;

        const auto x = std::round (position * s); // halves away from zero
        // The line runs from 14 units below the header to 22 units above the section's bottom.
        const auto top = n.getBottom() * s + 14.0f * s;
        const auto height = (section.bounds.getBottom() - 12.0f - 10.0f) * s - top;
        const auto lineWidth = std::max (0.75f * s, 1.0f);

        g.setColour (Palette::colour (shadowLineEntry).withAlpha (static_cast<juce::uint8> (0x80)));
        // A dark line half a unit left of x and a faint light line half a unit right of it, each
        // at least 1 pixel wide.
        g.fillRect (juce::Rectangle<float> (x - 0.5f * s, top, lineWidth, height));
        g.setColour (Palette::colour (lightLineEntry).withAlpha (static_cast<juce::uint8> (0x0f)));
        g.fillRect (juce::Rectangle<float> (x + 0.5f * s, top, lineWidth, height));
    }
}
} // namespace

void paintLayout (const Result& result, juce::Graphics& g, float scale, const HeaderPredicate& isHeaderLit)
{
    const auto s = scale;

    for (const auto& section : result.sections)
        paintSection (g, section, s);

    for (const auto& section : result.sections)
        paintSeparators (g, result, section, s);

    const auto headerFont = makeFont (mediumTypeface(), 12.0f * s, juce::Font::plain);
    for (const auto& header : result.columnHeaders)
    {
        const auto lit = ! isHeaderLit || isHeaderLit (header.id);
        // Round headers take a corner radius of 8 units, the others 5.
        drawPill (g, scaled (header.bounds(), s), (header.roundHeader ? 8.0f : 5.0f) * s, sectionColour (header.colourIndex), lit, header.label, headerFont, s);
    }

    g.setColour (Palette::colour (captionEntry));
    g.setFont (makeFont (bodyTypeface(), 12.0f * s, juce::Font::plain));
    for (const auto& label : result.labels)
        g.drawText (label.text, scaled (label.bounds(), s), juce::Justification::centred, false);
}
} // namespace qm::layout
