/*
 * Paints the kit's decorative surfaces onto a Graphics context: the maker's mark and wordmark,
 * pill labels, raised panels and sunken insets. Pills, panels and insets are built up in layers:
 * shadows, then a gradient body, then clipped sheens and edge lines. Each clipped step sits inside
 * its own saved state so later layers are not clipped. Sizes follow a caller-given scale, while
 * hairline and snapToPixel keep at least one device pixel using the context's physical pixel
 * scale.
 */
#include "kit/Painters.h"

#include "kit/Palette.h"
#include "kit/Typefaces.h"

#include <cmath>

namespace qm
{
namespace
{
const juce::String wordmarkText { "TAMSOR AUDIO" };

// The maker's mark is always drawn in its own tone, whatever the text colour.
constexpr int windMarkEntry = 56;
constexpr int amberEntry = 6;
constexpr int pillOffTextEntry = 70;
constexpr int panelTopEntry = 4;
constexpr int panelBottomEntry = 13;
constexpr int insetTopEntry = 20;
constexpr juce::uint32 insetBottom = 0xff101215;

juce::Colour black (juce::uint8 alpha) { return juce::Colours::black.withAlpha (alpha); }
juce::Colour white (juce::uint8 alpha) { return juce::Colours::white.withAlpha (alpha); }

// Flooring the physical scale at 1 means one device pixel is never counted as more than one
// logical unit.
float physicalPixelScaleAtLeastOne (juce::Graphics& g)
{
    return std::max (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
}

// The thin lines of panels and insets: 0.75 units, but at least one device pixel.
float hairline (juce::Graphics& g, float scale)
{
    // On a 2× display at scale 1: max (0.75, 0.5) = 0.75. At scale 0.5 on a 1× display: max
    // (0.375, 1) = 1.
    return std::max (0.75f * scale, 1.0f / physicalPixelScaleAtLeastOne (g));
}

// Linear, single-axis gradients; the unused coordinate is fixed at 0, which cannot change a purely
// vertical or horizontal fill.
juce::ColourGradient vertical (juce::Colour top, float y1, juce::Colour bottom, float y2)
{
    return { top, 0.0f, y1, bottom, 0.0f, y2, false };
}

juce::ColourGradient horizontal (juce::Colour left, float x1, juce::Colour right, float x2)
{
    return { left, x1, 0.0f, right, x2, 0.0f, false };
}

// Only narrows the clip; callers wrap it in a saved state to undo it.
void clipToRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> r, float corner)
{
    juce::Path shape;
    shape.addRoundedRectangle (r, corner);
    g.reduceClipRegion (shape);
}
} // namespace

void drawWindMark (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    const auto x = r.getX(), y = r.getY(), h = r.getHeight();
    const auto W = std::min (r.getWidth(), 2.3f * h);
    const auto strokeWidth = std::max (0.045f * h, 0.7f);
    const auto light = colour.brighter (0.6f);

    // Draws nine strokes, with t running from −0.5 to 0.5 in steps of 0.125. u shifts each curve's
    // control points, and R tapers the outer strokes. For h = 20: the middle stroke is 1.2 · 0.9 =
    // 1.08 thick and the outer ones 0.78 · 0.9 ≈ 0.70.
    for (int i = 0; i < 9; ++i)
    {
        const auto t = static_cast<float> (i) * 0.125f - 0.5f;
        const auto u = t * 0.34f * h;
        const auto R = 1.0f - 1.4f * std::abs (t); // 1 for the middle stroke, 0.3 for the outer ones

        juce::Path stroke;
        stroke.startNewSubPath (x, y + 0.7f * h + 0.2f * u);
        stroke.cubicTo (x + 0.1f * W, y + 0.42f * h + 0.8f * u, x + 0.18f * W, y + 0.1f * h + u, x + 0.3f * W, y + 0.14f * h + 0.6f * u);
        stroke.cubicTo (x + 0.42f * W, y + 0.18f * h - 0.4f * u, x + 0.44f * W, y + 0.86f * h - u, x + 0.56f * W, y + 0.8f * h - 0.6f * u);
        stroke.cubicTo (x + 0.66f * W, y + 0.76f * h + 0.4f * u, x + 0.72f * W, y + 0.12f * h + u, x + 0.84f * W, y + 0.2f * h + 0.6f * u);
        stroke.cubicTo (x + 0.92f * W, y + 0.26f * h, x + 0.96f * W, y + 0.52f * h - 0.4f * u, x + W, y + 0.62f * h - 0.2f * u);

        // The middle stroke's edges have alpha 0.65 and its bright part 1.0; the outer strokes
        // have 0.3 and 0.545. The bright colour holds from 25% to 80% of the width.
        const auto edge = colour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.5f * R + 0.15f));
        const auto bright = light.withAlpha (juce::jlimit (0.0f, 1.0f, 0.65f * R + 0.35f));
        auto fill = horizontal (edge, x, edge, x + W);
        fill.addColour (0.25, bright);
        fill.addColour (0.8, bright);
        g.setGradientFill (fill);
        g.strokePath (stroke, juce::PathStrokeType ((0.6f * R + 0.6f) * strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

float drawWordmark (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, juce::Justification justification)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const auto font = wordmarkFont (h);
    const auto markWidth = 2.3f * h;
    const auto gap = 0.7f * h;
    // The layout is mark, gap, then text, with the total capped at w. For h = 10 and text 60 wide,
    // the total is 23 + 7 + 60 = 90; centred in a 200-wide box, it starts at x + 55. The function
    // returns the width used.
    const auto total = std::min (gap + markWidth + textWidth (font, wordmarkText), w);

    auto left = x;
    if (justification.testFlags (juce::Justification::right))
        left = x + w - total;
    else if (justification.testFlags (juce::Justification::horizontallyCentred))
        left = x + w / 2.0f - total / 2.0f;

    // The mark is drawn 10% taller than the text box and starts 0.1·h above it.
    drawWindMark (g, { left, y - 0.1f * h, markWidth, 1.1f * h }, Palette::colour (windMarkEntry));

    g.setColour (colour);
    g.setFont (font);
    g.drawText (wordmarkText, juce::Rectangle<float> (left + markWidth + gap, y, total - markWidth - gap, h), juce::Justification::centredLeft, false);
    return total;
}

float wordmarkWidth (float height)
{
    // 3·h covers the 2.3·h mark plus the 0.7·h gap, so this matches drawWordmark's uncapped total.
    return textWidth (wordmarkFont (height), wordmarkText) + 3.0f * height;
}

void drawPill (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, juce::Colour colour, bool on, const juce::String& text, const juce::Font& font, float scale)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const auto c = cornerSize, s = scale;

    g.setColour (black (0x59));
    g.fillRoundedRectangle ({ x, y + s, w, h }, c);

    // The body fades from 0.3 to 0.12 alpha when on, and from 0.06 to 0.024 when off.
    const auto bodyAlpha = on ? 0.3f : 0.06f;
    g.setGradientFill (vertical (colour.withAlpha (bodyAlpha), y, colour.withAlpha (0.4f * bodyAlpha), y + h));
    g.fillRoundedRectangle (r, c);

    g.setColour (colour.withAlpha (on ? 0.8f : 0.24f));
    g.drawRoundedRectangle ({ x + 0.5f, y + 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f) }, c, std::max (0.9f * s, 1.0f));

    auto textColour = Palette::colour (pillOffTextEntry);
    if (on)
    {
        g.setColour (colour.brighter (0.4f).withAlpha (static_cast<juce::uint8> (0xd9)));
        // The highlight line runs only between the corner radii, so it stays clear of the rounded
        // ends; it is at least one unit thick.
        g.fillRect (juce::Rectangle<float> (x + c, y + 0.5f, std::max (w - 2.0f * c, 0.0f), std::max (s, 1.0f)));

        {
            juce::Graphics::ScopedSaveState saved (g);
            clipToRoundedRectangle (g, r, c);
            g.setGradientFill (vertical (white (0x1a), y, juce::Colours::white.withAlpha (0.0f), y + h / 2.0f));
            g.fillRect (juce::Rectangle<float> (x, y, w, std::max (h / 2.0f, 0.0f)));
        }

        textColour = colour.brighter (0.35f);
    }

    g.setColour (textColour);
    g.setFont (font);
    g.drawText (text, r, juce::Justification::centred, false);
}

void drawPanel (juce::Graphics& g, juce::Rectangle<float> r, float scale)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const auto s = scale;
    const auto k = 9.0f * s;

    // Draws four shadow layers, each grown by s and dropped lower, with alpha 0.3, 0.235, 0.17 and
    // 0.105. At s = 1, layer 0 grows by 1 and sits 0.5 below; layer 3 grows by 4 and sits 1.1
    // below, with its corner grown to match.
    for (int i = 0; i < 4; ++i)
    {
        const auto layer = static_cast<float> (i);
        const auto o = (layer + 1.0f) * s;
        g.setColour (juce::Colours::black.withAlpha (0.3f - 0.065f * layer));
        g.fillRoundedRectangle ({ x - o, y - o + (1.2f * layer + 1.5f) * s, std::max (w + 2.0f * o, 0.0f), std::max (h + 2.0f * o, 0.0f) },
                                k + o);
    }

    // Both gradient ends are partly transparent, so whatever lies beneath shows through the panel.
    g.setGradientFill (vertical (Palette::colour (panelTopEntry).withAlpha (static_cast<juce::uint8> (0xe0)), y, Palette::colour (panelBottomEntry).withAlpha (static_cast<juce::uint8> (0xf0)), y + h));
    g.fillRoundedRectangle (r, k);

    {
        juce::Graphics::ScopedSaveState saved (g);
        clipToRoundedRectangle (g, r, k);
        g.setGradientFill (vertical (white (0x0b), y, juce::Colours::white.withAlpha (0.0f), y + 26.0f * s));
        g.fillRect (juce::Rectangle<float> (x, y, w, std::max (26.0f * s, 0.0f)));
    }

    const auto t = hairline (g, s);
    g.setColour (white (0x11));
    g.drawRoundedRectangle ({ x + t / 2.0f, y + t / 2.0f, std::max (w - t, 0.0f), std::max (h - t, 0.0f) }, k, t);

    // The amber accent spans the top edge between the corners, fading in from and out to
    // transparent. It is skipped when the panel is no wider than two corner radii.
    if (w - 2.0f * k > 0.0f)
    {
        const auto amber = Palette::colour (amberEntry);
        auto accent = horizontal (juce::Colours::transparentBlack, x + k, juce::Colours::transparentBlack, x + w - k);
        accent.addColour (0.3, amber.withAlpha (static_cast<juce::uint8> (0x33)));
        accent.addColour (0.7, amber.withAlpha (static_cast<juce::uint8> (0x14)));
        g.setGradientFill (accent);
        g.fillRect (juce::Rectangle<float> (x + k, y, w - 2.0f * k, t));
    }
}

void drawInset (juce::Graphics& g, juce::Rectangle<float> r, float scale)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const auto s = scale;
    const auto k = 8.0f * s;
    const auto t = hairline (g, s);
    const auto amber = Palette::colour (amberEntry);

    g.setGradientFill (vertical (Palette::colour (insetTopEntry), y, juce::Colour (insetBottom), y + h));
    g.fillRoundedRectangle (r, k);

    {
        juce::Graphics::ScopedSaveState saved (g);
        clipToRoundedRectangle (g, r, k);
        g.setGradientFill (vertical (black (0xa6), y, juce::Colours::transparentBlack, y + 10.0f * s));
        g.fillRect (juce::Rectangle<float> (x, y, w, std::max (10.0f * s, 0.0f)));
        g.setColour (amber.withAlpha (static_cast<juce::uint8> (0x21)));
        g.fillRect (juce::Rectangle<float> (x + k, y + 3.0f * s, w - 2.0f * k, std::max (0.75f * s, 1.0f)));
    }

    {
        juce::Graphics::ScopedSaveState saved (g);
        clipToRoundedRectangle (g, r, k);
        // The side shades are min (20% of w, 18·s) wide: w = 60 at s = 1 gives 12. A zero width
        // skips them.
        const auto e = std::min (0.2f * w, 18.0f * s);
        if (e > 0.0f)
        {
            g.setGradientFill (horizontal (black (0x73), x, juce::Colours::transparentBlack, x + e));
            g.fillRect (juce::Rectangle<float> (x, y, e, h));
            g.setGradientFill (horizontal (black (0x73), x + w, juce::Colours::transparentBlack, x + w - e));
            g.fillRect (juce::Rectangle<float> (x + w - e, y, e, h));
        }
        g.setGradientFill (vertical (white (0x09), y, juce::Colours::white.withAlpha (0.0f), y + 0.34f * h));
        g.fillRect (juce::Rectangle<float> (x, y, w, std::max (0.34f * h, 0.0f)));
    }

    // The outer ring is centred half a hairline outside the body, with its radius grown by t/2 so
    // it follows the body's corners.
    g.setColour (black (0xcc));
    g.drawRoundedRectangle ({ x - t / 2.0f, y - t / 2.0f, std::max (w + t, 0.0f), std::max (h + t, 0.0f) },
                            t / 2.0f + k,
                            1.5f * t);
    g.setColour (amber.withAlpha (static_cast<juce::uint8> (0x1f)));
    g.drawRoundedRectangle ({ x + t / 2.0f, y + t / 2.0f, std::max (w - t, 0.0f), std::max (h - t, 0.0f) }, k, t);
    g.setColour (white (0x12));
    g.drawLine (x + k, y + h + 1.5f * t, x + w - k, y + h + 1.5f * t, t);
}

float snapToPixel (juce::Graphics& g, float length)
{
    // Floors to whole units but never below one device pixel: 2.7 gives 2, and 0.4 on a 2× display
    // gives 0.5.
    return std::max (std::floor (length), 1.0f / physicalPixelScaleAtLeastOne (g));
}
} // namespace qm
