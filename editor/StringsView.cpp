/*
 * Draws every ringing string from the processor's display frames. tick copies a newer frame into
 * shownFrame and repaints. paint draws a cached background image and two faint end lines, then
 * either the idle lines or one row per entry as laid out by rowsFor. getGeometry turns the size
 * and the unit into a note-name column and the span of the strings. rowsFor sorts the entries and
 * derives each row's position and its energy-driven sizes. The background image is rebuilt only
 * while backgroundValid is false or when the physical pixel size changes.
 */
#include "editor/StringsView.h"

#include "editor/LiveFrame.h"
#include "editor/QuillaneColours.h"
#include "engine/QuillaneProcessor.h"
#include "kit/Backdrop.h"
#include "kit/HelpBar.h"
#include "kit/Painters.h"
#include "kit/Typefaces.h"

#include <algorithm>
#include <cmath>

namespace quillane
{
namespace
{
const juce::Colour playedColour { 0xff8fb88d };
const juce::Colour sympatheticColour { 0xffd2c08a };
} // namespace

StringsView::StringsView (QuillaneProcessor& p) : processor (p)
{
    qm::setHelp (*this, "Strings", "Every string that rings, by pitch: the width of its vibration is its real energy; "
                                   "played notes in green, the sympathetic memory in sand");
}

StringsView::~StringsView() = default;

StringsView::Geometry StringsView::getGeometry() const noexcept
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // With no scale set, the unit follows the height, so a view 48 pixels high gets u = 1.
    const float u = scale > 0.0f ? scale : h / 48.0f;

    Geometry geo;
    geo.u = u;
    // Example with w = 300 and u = 2: inner 268, name column 56 from x 16, gap 8, strings from x
    // 80, rest 204, minus an 8-pixel right gap, gives a length of 196.
    const float inner = std::max (w - 16.0f * u, 0.0f);
    geo.nameX = 8.0f * u;
    geo.nameWidth = std::min (inner, 28.0f * u);
    // The min() clamps let the gaps shrink before anything goes negative. With inner 30 and u = 1:
    // name 28, gap 2, rest 0, length 0.
    const float gap = std::min (inner - geo.nameWidth, 4.0f * u);
    geo.stringsX = 8.0f * u + geo.nameWidth + gap;
    const float rest = inner - geo.nameWidth - gap;
    geo.stringsLength = rest - std::min (rest, 4.0f * u);
    geo.top = 7.0f * u;
    geo.height = std::max (h - 14.0f * u, 0.0f);
    return geo;
}

std::vector<StringsView::Row> StringsView::rowsFor (const DisplayFrame& frame) const
{
    const auto geo = getGeometry();
    const float u = geo.u;
    // The count is clamped to the entry array's size, so a bad count cannot read past it.
    const int n = std::clamp (frame.count, 0, DisplayFrame::maxEntries);

    std::vector<Row> rows ((size_t) n);
    if (n == 0)
        return rows;

    std::vector<DisplayEntry> entries (frame.entries, frame.entries + n);
    // Notes are sorted descending, and equal notes by ascending kind. Being a stable sort, entries
    // with the same note and kind keep their frame order.
    std::stable_sort (entries.begin(), entries.end(), [] (const DisplayEntry& a, const DisplayEntry& b) {
        return a.note != b.note ? a.note > b.note : a.kind < b.kind;
    });

    // Non-finite or negative energies count as 0.
    const auto energyOf = [] (const DisplayEntry& e) { return std::isfinite (e.energy) ? std::max (e.energy, 0.0f) : 0.0f; };
    // The small floor keeps the division finite when every energy is 0, and then every level is 0.
    float maxEnergy = 0.0001f;
    for (const auto& e : entries)
        maxEnergy = std::max (maxEnergy, energyOf (e));

    // Rows share the height but are capped at maxRowHeight units, and a capped stack is centred.
    // Example: height 200, n = 4, u = 1 gives rows of 18, a stack of 72 and 64 pixels above it.
    const float rh = std::min (geo.height / static_cast<float> (n), maxRowHeight * u);
    float top = geo.top + (geo.height - static_cast<float> (n) * rh) / 2.0f;

    for (int i = 0; i < n; ++i)
    {
        auto& row = rows[(size_t) i];
        row.entry = entries[(size_t) i];
        row.top = top;
        row.height = rh;
        row.centreY = top + rh / 2.0f;
        // A name is drawn only on the first row of each note, and only when the rows are at least
        // minNamedRowHeight units tall.
        row.named = (i == 0 || entries[(size_t) i].note != entries[(size_t) i - 1].note) && rh >= minNamedRowHeight * u;

        // The level is relative to the loudest entry and curved by a power of 0.75. The loudest
        // gets 1; one at a quarter of its energy gets 0.25^0.75 ≈ 0.354.
        const float l = juce::jlimit (0.0f, 1.0f, std::pow (energyOf (row.entry) / maxEnergy, 0.75f));
        row.level = l;
        // The swing is at most 0.42 of the row height, times 0.7 for sympathetic strings. With rh
        // = 18 and l = 1 that is 7.56 for a played string and about 5.29 for a sympathetic one.
        row.swing = l * rh * 0.42f * (row.entry.kind == DisplayEntry::sympatheticString ? 0.7f : 1.0f);
        row.arcs = row.swing > 0.3f * u;
        row.halo = l > 0.05f;
        // The core grows from 0.8u when silent to 1.5u at full level.
        row.coreHeight = (0.7f * l + 0.8f) * u;
        top += rh;
    }
    return rows;
}

void StringsView::tick (double)
{
    // A repaint happens only when takeNewFrame reports that it took a new frame.
    if (takeNewFrame (processor.getDisplayFrames(), lastSequence, shownFrame))
        repaint();
}

void StringsView::buildBackground (juce::Graphics& g) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float u = getGeometry().u;

    qm::drawInset (g, { 0.0f, 0.0f, w, h }, u);

    // The inner area sits 2u inside the inset, and the clip keeps the backdrop and vignette within
    // it.
    const juce::Rectangle<float> inner (2.0f * u, 2.0f * u, std::max (w - 4.0f * u, 0.0f), std::max (h - 4.0f * u, 0.0f));
    g.reduceClipRegion (inner.toNearestInt());

    // The scale factor is kept at 1 or more, so the backdrop is requested at least at the logical
    // size and at device resolution on denser screens.
    const float p = std::max (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
    const auto& backdrop = qm::backdropImage (juce::roundToInt (p * inner.getWidth()), juce::roundToInt (p * inner.getHeight()));
    if (backdrop.isValid())
    {
        g.setOpacity (0.3f);
        g.drawImage (backdrop, inner);
        g.setOpacity (1.0f);
    }

    // A radial vignette, nearly clear at the centre (alpha 0x26) and dark at the corners (alpha
    // 0xd9).
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x26000000), inner.getCentre(), juce::Colour (0xd9000000), inner.getTopLeft(), true));
    g.fillRect (inner);
}

void StringsView::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float p = std::max (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
    const int pw = juce::roundToInt (w * p), ph = juce::roundToInt (h * p);

    if (! backgroundValid || backgroundImage.getWidth() != pw || backgroundImage.getHeight() != ph)
    {
        backgroundValid = true;
        // Each side is at least 1 pixel, so a zero-size view still gets a usable image.
        backgroundImage = juce::Image (juce::Image::ARGB, std::max (pw, 1), std::max (ph, 1), true);
        juce::Graphics bg (backgroundImage);
        // The scale maps component coordinates onto the pixel-sized image, so buildBackground
        // draws in the same coordinates as paint.
        bg.addTransform (juce::AffineTransform::scale (static_cast<float> (pw) / std::max (w, 1.0f),
                                                       static_cast<float> (ph) / std::max (h, 1.0f)));
        buildBackground (bg);
    }

    g.setOpacity (1.0f);
    g.drawImage (backgroundImage, { 0.0f, 0.0f, w, h });

    const auto geo = getGeometry();
    const float u = geo.u;

    g.setColour (juce::Colour (0x1af3e7d8));
    // Two faint vertical lines mark both ends of the strings.
    for (const float x : { geo.stringsX, geo.stringsX + geo.stringsLength })
        g.fillRect (juce::Rectangle<float> (x - u / 2.0f, geo.top, std::max (u, 1.0f), geo.height));

    const auto rows = getRows();
    if (rows.empty())
    {
        g.setColour (juce::Colour (0x248fb88d));
        for (int j = 0; j < idleLines; ++j)
        {
            // Idle lines sit at the centres of equal bands. With 6 lines and a height of 120 they
            // fall at top + 10, 30, 50, 70, 90 and 110.
            const float y = geo.top + (static_cast<float> (j) + 0.5f) * geo.height / static_cast<float> (idleLines);
            g.fillRect (juce::Rectangle<float> (geo.stringsX, y - u / 2.0f, geo.stringsLength, std::max (u, 1.0f)));
        }
        return;
    }

    // Every row has the same height, so the first row sets the font: 0.85 of the row height, kept
    // between 10u and 11u.
    g.setFont (qm::monoFont (juce::jlimit (10.0f * u, 11.0f * u, 0.85f * rows.front().height), false));
    for (const auto& row : rows)
        drawRow (g, row, geo);
}

void StringsView::drawRow (juce::Graphics& g, const Row& row, const Geometry& geo) const
{
    const float u = geo.u, x = geo.stringsX, n = geo.stringsLength, cy = row.centreY, l = row.level;
    const bool sympathetic = row.entry.kind == DisplayEntry::sympatheticString;
    const auto c = sympathetic ? sympatheticColour : playedColour;

    if (row.named)
    {
        // Name alpha runs from 0.55 at silence to 1.0 at full level.
        g.setColour (juce::Colour (sympathetic ? 0xffa09689 : 0xffd0bfa6).withAlpha (juce::jlimit (0.0f, 1.0f, 0.45f * l + 0.55f)));
        g.drawText (juce::MidiMessage::getMidiNoteName (row.entry.note, true, true, 4),
                    juce::Rectangle<float> (geo.nameX, cy - 7.0f * u, geo.nameWidth, 14.0f * u),
                    juce::Justification::centredLeft,
                    false);
    }

    // This faint base line is drawn for every row, whatever its level.
    g.setColour (c.withAlpha ((juce::uint8) 0x1a));
    g.fillRect (juce::Rectangle<float> (x, cy - u / 2.0f, n, std::max (0.75f * u, 1.0f)));

    if (row.arcs)
    {
        const float a = row.swing;
        juce::Path upper, lower, envelope;
        // Each arc is a half sine over 24 segments: zero at both ends and the full swing at the
        // middle.
        constexpr int points = 24;
        for (int j = 0; j <= points; ++j)
        {
            const float t = static_cast<float> (j) / points;
            const float px = x + t * n, dy = std::sin (t * juce::MathConstants<float>::pi) * a;
            if (j == 0)
            {
                upper.startNewSubPath (px, cy - dy);
                lower.startNewSubPath (px, cy + dy);
            }
            else
            {
                upper.lineTo (px, cy - dy);
                lower.lineTo (px, cy + dy);
            }
        }

        // The envelope follows the upper arc forward and the lower arc back, then closes, so it
        // encloses the space between them.
        envelope = upper;
        for (int j = points; j >= 0; --j)
        {
            const float t = static_cast<float> (j) / points;
            envelope.lineTo (x + t * n, cy + std::sin (t * juce::MathConstants<float>::pi) * a);
        }
        envelope.closeSubPath();

        // The vertical fill is nearly clear at the arc tips and strongest at the string's centre
        // line.
        juce::ColourGradient fill (c.withAlpha ((juce::uint8) 0x05), 0.0f, cy - a, c.withAlpha ((juce::uint8) 0x05), 0.0f, cy + a, false);
        fill.addColour (0.5, c.withAlpha (0.24f * l + 0.04f));
        g.setGradientFill (fill);
        g.fillPath (envelope);

        // Arc alpha runs from 0.1 at silence to 0.8 at full level, and the width from 0.6u to
        // 1.1u.
        const auto arcColour = c.withAlpha (0.7f * l * l + 0.1f);
        const float width = (0.5f * l + 0.6f) * u;
        qm::drawGlowPath (g, upper, arcColour, width);
        qm::drawGlowPath (g, lower, arcColour, width);
    }

    const float a = row.coreHeight;
    if (row.halo)
    {
        // The halo reaches 2.5 core heights above and below the centre and fades to clear at both
        // edges.
        juce::ColourGradient halo (c.withAlpha (0.0f), 0.0f, cy - 2.5f * a, c.withAlpha (0.0f), 0.0f, cy + 2.5f * a, false);
        halo.addColour (0.5, c.withAlpha (0.16f * l));
        g.setGradientFill (halo);
        g.fillRect (juce::Rectangle<float> (x, cy - 2.5f * a, n, 5.0f * a));
    }

    const auto ends = c.withAlpha (0.27f * l + 0.08f);
    juce::ColourGradient core (ends, x, cy, ends, x + n, cy, false);
    // The core is brightest at its middle, blending toward sand by up to half at full level.
    core.addColour (0.5, c.interpolatedWith (sand, l / 2.0f).withAlpha (0.8f * l + 0.2f));
    g.setGradientFill (core);
    g.fillRect (juce::Rectangle<float> (x, cy - a / 2.0f, n, std::max (a, 1.0f)));
}
} // namespace quillane
