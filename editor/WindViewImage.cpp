// The wind view's cached background: the inset well with the sample's waveform, or the empty
// state inviting a drop. Drawn once per sample and pixel size, in view coordinates.
#include "editor/WindView.h"

#include "editor/QuillaneColours.h"
#include "kit/Painters.h"
#include "kit/Typefaces.h"
#include "sources/SampleData.h"

#include <cmath>
#include <vector>

namespace quillane
{
namespace
{
const juce::Colour green { 0xff8fb88d };
const juce::Colour iconColour { 0xbfe1c7a8 };

// Bars are spaced 2 units apart (never under 2 pixels) and are one unit wide (never under 1). Each
// bar takes the overview bin at its x fraction of the plot width. Only the plot width is drawn, so
// the meter strip at the area's right stays empty. The centre line and the grid are drawn even
// when there are no bars.
void drawWaveform (juce::Graphics& g, const ambient::SampleData& sample, const WindView::Geometry& geo)
{
    const float u = geo.u;
    const auto& area = geo.area;
    const float ax = area.getX(), ay = area.getY(), ah = area.getHeight(), m = geo.plotWidth;

    // An empty overview draws no bars, only the lines.
    const auto count = static_cast<int> (sample.overview.size());
    if (count > 0)
    {
        std::vector<float> peaks;
        peaks.reserve (sample.overview.size());
        for (const auto& [minimum, maximum] : sample.overview)
            peaks.push_back (std::min (std::max (maximum, -minimum) * 1.6f, 1.0f));

        const float cy = ay + ah / 2.0f;
        const float step = std::max (2.0f * u, 2.0f);
        const float barWidth = std::max (u, 1.0f);
        juce::RectangleList<float> bars;
        for (float x = ax; x < ax + m; x += step)
        {
            // The bin index is the bar's fraction across the plot times the bin count, clamped to
            // the valid range. With m = 200, count = 400 and x - ax = 50, it is 100. The max (m,
            // 1) guards against a zero plot width.
            const int i = juce::jlimit (0, count - 1, static_cast<int> ((x - ax) / std::max (m, 1.0f) * static_cast<float> (count)));
            const float v = juce::jlimit (0.0f, 1.0f, peaks[(size_t) i]);
            // A bar's half-height is at most 46% of the area's height. It is given a floor of half
            // a unit, so silent stretches still show a sliver of height u around the centre line.
            const float hh = ah * v * 0.46f;
            bars.addWithoutMerging ({ std::floor (x), cy - std::max (hh, u / 2.0f), barWidth, std::max (2.0f * hh, u) });
        }

        // The gradient runs vertically over the area's height, so every bar gets the same shading
        // at the same height.
        juce::ColourGradient fill (juce::Colour (0x3a8fb88d), 0.0f, ay, juce::Colour (0x3a8fb88d), 0.0f, ay + ah, false);
        fill.addColour (0.32, juce::Colour (0x858fb88d));
        fill.addColour (0.5, green.interpolatedWith (sand, 0.45f).withAlpha ((juce::uint8) 0x9d));
        fill.addColour (0.68, juce::Colour (0x858fb88d));
        g.setGradientFill (fill);
        g.fillRectList (bars);
    }

    g.setColour (juce::Colour (0x118fb88d));
    g.fillRect (juce::Rectangle<float> (ax, ay + ah / 2.0f - u / 2.0f, m, std::max (u / 2.0f, 1.0f)));

    g.setColour (juce::Colour (0x0df3e7d8));
    // Seven grid lines split the plot width into eighths.
    for (int i = 1; i <= 7; ++i)
        g.fillRect (juce::Rectangle<float> (ax + static_cast<float> (i) * m / 8.0f, ay, std::max (u / 2.0f, 1.0f), ah));
}

// The empty state lays out inside the view inset by 3 units on each side. Both inner sizes clamp
// to 0 when the view is smaller than that.
void drawEmptyState (juce::Graphics& g, float w, float h, float u)
{
    const float innerW = std::max (w - 6.0f * u, 0.0f);
    const float innerH = std::max (h - 6.0f * u, 0.0f);
    const float cy = 3.0f * u + innerH / 2.0f;

    g.setColour (sand.withAlpha (0.06f));
    for (int i = 1; i <= 7; ++i)
        g.fillRect (juce::Rectangle<float> (3.0f * u + static_cast<float> (i) * innerW / 8.0f, 9.0f * u, std::max (u / 2.0f, 1.0f), innerH - 12.0f * u));
    g.setColour (sand.withAlpha (0.08f));
    g.fillRect (juce::Rectangle<float> (9.0f * u, cy, innerW - 12.0f * u, std::max (0.75f * u, 1.0f)));

    const juce::String text ("Drop audio here or load a source");
    const auto font = qm::makeFont (qm::bodyTypeface(), 13.0f * u, juce::Font::plain);
    const float iconH = 18.0f * u, iconW = 0.8f * iconH, gap = 8.0f * u;
    // The text width is capped at the inner width minus 42 units. Longer text is then cut by
    // drawText's ellipsis.
    const float tw = std::min (qm::textWidth (font, text), innerW - 18.0f * u - 24.0f * u);
    // This is the icon's left edge: half of gap + iconH + tw to the left of the inner area's
    // centre.
    const float gx = innerW / 2.0f + 3.0f * u - (gap + iconH + tw) / 2.0f;
    const float it = cy - 9.0f * u;

    // Dark plates keep the icon and the text readable over the grid.
    g.setColour (juce::Colour (0xff0d1013));
    // The first plate sits behind the icon, with a 4-unit margin to the left and right and a
    // 2-unit margin above and below. The second sits behind the text.
    g.fillRect (juce::Rectangle<float> (gx - 4.0f * u, it - 2.0f * u, std::max (8.0f * u + iconW, 0.0f), std::max (4.0f * u + iconH, 0.0f)));
    g.fillRect (juce::Rectangle<float> (gx + iconW + 4.0f * u, cy - 9.0f * u, tw + 8.0f * u, iconH));

    const float line = std::max (u, 1.0f);
    g.setColour (iconColour);
    g.drawRoundedRectangle (juce::Rectangle<float> (gx, it, iconW, iconH), 2.0f * u, line);

    juce::Path wave;
    // The icon's wave uses nine points spanning one sine period over the middle 64% of the icon's
    // width. Its amplitude is 16% of the icon's height.
    for (int j = 0; j <= 8; ++j)
    {
        const float t = static_cast<float> (j) / 8.0f;
        const juce::Point<float> point ((t * 0.64f + 0.18f) * iconW + gx, std::sin (t * 6.28f) * iconH * 0.16f + it + iconH / 2.0f);
        if (j == 0)
            wave.startNewSubPath (point);
        else
            wave.lineTo (point);
    }
    g.strokePath (wave, juce::PathStrokeType (line));

    g.setColour (juce::Colour (0xffdfccb4));
    g.setFont (font);
    g.drawText (text, juce::Rectangle<float> (gx + iconW + 8.0f * u, cy - 10.0f * u, tw + 2.0f, 20.0f * u), juce::Justification::centredLeft, true);
}
} // namespace

// This fills the whole component-sized canvas: the inset first, then either the waveform for a
// sample or the empty state when the pointer is null.
void WindView::drawWaveImage (juce::Graphics& g, const ambient::SampleData* sample, const Geometry& geo) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    qm::drawInset (g, { 0.0f, 0.0f, w, h }, geo.u);

    if (sample != nullptr)
        drawWaveform (g, *sample, geo);
    else
        drawEmptyState (g, w, h, geo.u);
}
} // namespace quillane
