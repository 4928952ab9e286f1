/*
 * Paints the kit's icon button in two layers on every paint: an optional round pill, then one
 * vector glyph. iconGeometry turns the button's size into a centred square, a glyph box and a
 * stroke width, and decides whether the pill appears. paintButton reads the component's
 * properties, draws the pill and sets the glyph colour from iconGlyphColour, and paintGlyph draws
 * the chosen shape through a GlyphPainter wrapping the Graphics context. Nothing is cached, so
 * changes to size, state or properties show on the next repaint.
 */
#include "kit/IconButton.h"

#include "kit/OnDark.h"
#include "kit/Palette.h"

namespace qm
{
namespace
{
const juce::Identifier iconPillProperty { "qmIconPill" };

constexpr float pillThreshold = 20.5f; // the smallest square side, in pixels, that gets a pill

// Colours, with the alphas the painter gives them.
const auto pillShadow = juce::Colour (0xff000000).withAlpha (0.32f);
// The pill's gradient runs from the top colour to the bottom colour; the Down pair replaces it
// while the button is pressed, and the rim takes its highlighted colour under the mouse.
const auto pillTop = Palette::colour (43), pillBottom = Palette::colour (40);
const auto pillDownTop = Palette::colour (38), pillDownBottom = Palette::colour (1);
const auto pillRim = Palette::colour (32), pillRimHighlighted = Palette::colour (64);

// iconGlyphColour picks one of these six by enabled state first, then lit, then whether the button
// sits on dark ground.
const auto glyphDisabledOnDark = Palette::colour (22).withAlpha (0.4f);
const auto glyphDisabled = Palette::colour (70).withAlpha (0.5f);
const auto glyphLitOnDark = Palette::colour (41);
const auto glyphLit = Palette::colour (7);
const auto glyphOnDark = Palette::colour (7);
const auto glyphNormal = Palette::colour (68);

// Draws the pieces of one glyph; paths are drawn only where they can show.
struct GlyphPainter
{
    // Held by reference; each painter is a temporary made in paintButton and must not outlive the
    // Graphics it draws on.
    juce::Graphics& g;
    float stroke;

    void strokePath (const juce::Path& path, float thickness) const
    {
        // Skips the work when nothing would be drawn: a fully clipped context or an empty path.
        if (! g.isClipEmpty() && ! path.isEmpty())
            g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    void strokePath (const juce::Path& path) const { strokePath (path, stroke); }

    void fillPath (const juce::Path& path) const
    {
        if (! g.isClipEmpty() && ! path.isEmpty())
            g.fillPath (path);
    }

    // Rectangles and circles are built as paths so that they pass through the same clip and empty
    // checks.
    void fillRect (float x, float y, float w, float h) const
    {
        juce::Path p;
        p.addRectangle (x, y, w, h);
        fillPath (p);
    }

    void fillCircle (float centreX, float centreY, float diameter) const
    {
        juce::Path p;
        p.addEllipse (centreX - diameter / 2, centreY - diameter / 2, diameter, diameter);
        fillPath (p);
    }

    // A rectangle's outline with the line lying inside the rectangle.
    void strokeRectInside (float x, float y, float w, float h, float thickness) const
    {
        // The stroke is centred on the path, so insetting by half the thickness keeps it inside
        // the given box. Example: x 0, w 10, thickness 2 gives a path from 1 to 9, and the stroke
        // covers 0 to 10. Sizes are floored at zero when the thickness exceeds the box.
        const auto half = thickness / 2;
        juce::Path p;
        p.addRectangle (x + half, y + half, juce::jmax (w - thickness, 0.0f), juce::jmax (h - thickness, 0.0f));
        strokePath (p, thickness);
    }
};

void paintGlyph (const GlyphPainter& paint, IconKind icon, const IconGeometry& box)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    const auto gx = box.gx, gy = box.gy, g = box.g;
    // R is half the glyph side and (cx, cy) is the glyph box's centre; every shape below is placed
    // in multiples of R, so it scales with the button.
    const auto R = g / 2, cx = gx + R, cy = gy + R;

    switch (icon)
    {
        case IconKind::undo:
        case IconKind::redo:
        {
            // d mirrors the undo shape into redo: +1 for undo, -1 for redo.
            const auto d = icon == IconKind::undo ? 1.0f : -1.0f;
            const auto arcY = cy + 0.15f * R;
            juce::Path arc;
            // JUCE measures these angles clockwise from twelve o'clock, so undo's arc runs from
            // nine o'clock over the top to just past three o'clock, and redo's arc is its mirror
            // image.
            arc.addCentredArc (cx, arcY, 0.75f * R, 0.75f * R, 0.0f, d * (-pi / 2), d * 0.55f * pi, true);
            paint.strokePath (arc);

            // The arrowhead at the arc's start, pointing down.
            const auto ax = cx - d * 0.75f * R, ay = arcY;
            juce::Path head;
            head.addTriangle (ax - 0.32f * R, ay - 0.05f * R, ax + 0.32f * R, ay - 0.05f * R, ax, ay + 0.38f * R);
            paint.fillPath (head);
            break;
        }

        case IconKind::chevronUp:
        case IconKind::chevronDown:
        case IconKind::chevronLeft:
        case IconKind::chevronRight:
        {
            // dx, dy is the unit direction the chevron points; exactly one of them is nonzero for
            // these four kinds.
            const auto dx = icon == IconKind::chevronLeft ? -1.0f : icon == IconKind::chevronRight ? 1.0f
                                                                                                   : 0.0f;
            const auto dy = icon == IconKind::chevronUp ? -1.0f : icon == IconKind::chevronDown ? 1.0f
                                                                                                : 0.0f;
            const auto s = 0.42f * R;
            juce::Path chevron;
            // The arm ends sit half a size back along the direction and one size to each side,
            // with the tip between them. Example for chevronRight: (cx - 0.5s, cy - s), then (cx +
            // 0.5s, cy), then (cx - 0.5s, cy + s).
            chevron.startNewSubPath (cx - 0.5f * s * dx - s * dy, cy - 0.5f * s * dy - s * dx);
            chevron.lineTo (cx + 0.5f * s * dx, cy + 0.5f * s * dy);
            chevron.lineTo (cx - 0.5f * s * dx + s * dy, cy - 0.5f * s * dy + s * dx);
            paint.strokePath (chevron);
            break;
        }

        case IconKind::save:
        {
            // The body is inset by 0.1R on every side, so it stays centred in the glyph box; the
            // lower rectangle is drawn with a thinner line kept inside its bounds.
            const auto b = juce::jmax (g - 0.2f * R, 0.0f);
            const auto bx = gx + 0.1f * R, by = gy + 0.1f * R;
            juce::Path body;
            body.addRoundedRectangle (bx, by, b, b, 0.15f * R);
            paint.strokePath (body);
            paint.fillRect (bx + 0.25f * b, by, 0.5f * b, 0.3f * b); // the shutter
            paint.strokeRectInside (bx + 0.22f * b, by + 0.55f * b, 0.56f * b, 0.45f * b, 0.8f * paint.stroke);
            break;
        }

        case IconKind::dice:
        {
            const auto side = juce::jmax (g - 0.16f * R, 0.0f);
            juce::Path body;
            body.addRoundedRectangle (gx + 0.08f * R, gy + 0.08f * R, side, side, 0.28f * R);
            paint.strokePath (body);
            // The pips never shrink below 2.2 pixels across, so they stay visible on small
            // buttons; the three of them run along one diagonal.
            const auto q = juce::jmax (0.3f * R, 2.2f);
            paint.fillCircle (cx, cy, q);
            paint.fillCircle (cx - 0.42f * R, cy - 0.42f * R, q);
            paint.fillCircle (cx + 0.42f * R, cy + 0.42f * R, q);
            break;
        }

        case IconKind::info:
        {
            const auto side = juce::jmax (g - 0.1f * R, 0.0f);
            juce::Path ring;
            ring.addEllipse (gx + 0.05f * R, gy + 0.05f * R, side, side);
            paint.strokePath (ring);
            paint.fillRect (cx - paint.stroke / 2, cy - 0.1f * R, paint.stroke, 0.6f * R);
            paint.fillCircle (cx, cy - 0.4f * R, 1.4f * paint.stroke);
            break;
        }

        case IconKind::power:
        {
            juce::Path p;
            // The arc spans 0.22pi to 1.78pi, leaving a gap around twelve o'clock through which
            // the vertical stroke is drawn.
            p.addCentredArc (cx, cy + 0.08f * R, 0.78f * R, 0.78f * R, 0.0f, 0.22f * pi, 1.78f * pi, true);
            p.startNewSubPath (cx, cy - 0.95f * R);
            p.lineTo (cx, cy - 0.1f * R);
            paint.strokePath (p);
            break;
        }

        case IconKind::folder:
        {
            juce::Path p;
            p.startNewSubPath (gx, gy + 0.3f * R);
            p.lineTo (gx + 0.7f * R, gy + 0.3f * R);
            p.lineTo (gx + 0.9f * R, gy + 0.55f * R);
            p.lineTo (gx + g, gy + 0.55f * R);
            p.lineTo (gx + g, gy + g - 0.2f * R);
            p.lineTo (gx, gy + g - 0.2f * R);
            p.closeSubPath();
            paint.strokePath (p);
            break;
        }

        case IconKind::plus:
        {
            juce::Path p;
            p.startNewSubPath (cx - 0.7f * R, cy);
            p.lineTo (cx + 0.7f * R, cy);
            p.startNewSubPath (cx, cy - 0.7f * R);
            p.lineTo (cx, cy + 0.7f * R);
            paint.strokePath (p);
            break;
        }

        case IconKind::close:
        {
            juce::Path p;
            p.startNewSubPath (cx - 0.55f * R, cy - 0.55f * R);
            p.lineTo (cx + 0.55f * R, cy + 0.55f * R);
            p.startNewSubPath (cx + 0.55f * R, cy - 0.55f * R);
            p.lineTo (cx - 0.55f * R, cy + 0.55f * R);
            paint.strokePath (p);
            break;
        }

        default:
            break;
    }
}
} // namespace

IconGeometry iconGeometry (float width, float height, bool down, bool pillAllowed)
{
    IconGeometry box;
    // Example: a 40 by 28 button gives e 28, x0 6, y0 0, a glyph box at 12.16, 6.16 with side
    // 15.68, and stroke 2.1. With the pill allowed (28 > 20.5), the box moves to 13.56, 7.56 with
    // side 12.88.
    box.e = juce::jmin (width, height);
    box.x0 = width / 2 - box.e / 2;
    box.y0 = height / 2 - box.e / 2;
    box.gx = box.x0 + 0.22f * box.e;
    box.gy = box.y0 + 0.22f * box.e + (down ? 0.5f : 0.0f);
    box.g = juce::jmax (0.56f * box.e, 0.0f);
    box.stroke = juce::jmax (0.075f * box.e, 1.2f); // from the whole square, not the glyph box
    box.pill = pillAllowed && box.e > pillThreshold;

    if (box.pill)
    {
        // Shifting by 0.05e and shrinking by 0.1e keeps the glyph box centred in the square while
        // leaving room for the pill's rim.
        box.gx += 0.05f * box.e;
        box.gy += 0.05f * box.e;
        box.g = juce::jmax (box.g - 0.1f * box.e, 0.0f);
    }
    return box;
}

juce::Colour iconGlyphColour (bool enabled, bool onDark, bool lit)
{
    // Disabled is checked before lit, so a disabled button that is toggled on still shows the
    // disabled colour.
    if (! enabled)
        return onDark ? glyphDisabledOnDark : glyphDisabled;
    if (lit)
        return onDark ? glyphLitOnDark : glyphLit;
    return onDark ? glyphOnDark : glyphNormal;
}

//==============================================================================
IconButton::IconButton (const juce::String& name, IconKind kind)
    : juce::Button (name), icon (kind)
{
}

IconButton::~IconButton() = default;

void IconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto onDark = isOnDark (this);
    const auto pillWanted = static_cast<bool> (getProperties().getWithDefault (iconPillProperty, true));
    // Dark ground suppresses the pill, whatever the property says.
    const auto box = iconGeometry (static_cast<float> (getWidth()), static_cast<float> (getHeight()), down, ! onDark && pillWanted);

    if (box.pill)
    {
        // The pill is two pixels smaller than the square. The shadow is the same circle drawn one
        // pixel lower, so it shows as a dark edge below the body.
        const auto p = juce::jmax (box.e - 2.0f, 0.0f);
        g.setColour (pillShadow);
        g.fillEllipse (box.x0 + 1.0f, box.y0 + 2.0f, p, p);

        g.setGradientFill (juce::ColourGradient::vertical (down ? pillDownTop : pillTop, box.y0 + 1.0f, down ? pillDownBottom : pillBottom, box.y0 + 1.0f + p));
        g.fillEllipse (box.x0 + 1.0f, box.y0 + 1.0f, p, p);

        // A one-pixel line centred half a pixel inside the body's edge, with a diameter one less,
        // so the rim covers exactly the filled circle's bounds.
        const auto rim = juce::jmax (p - 1.0f, 0.0f);
        g.setColour (highlighted ? pillRimHighlighted : pillRim);
        g.drawEllipse (box.x0 + 1.5f, box.y0 + 1.5f, rim, rim, 1.0f);
    }

    g.setColour (iconGlyphColour (isEnabled(), onDark, getToggleState() || highlighted));
    paintGlyph ({ g, box.stroke }, icon, box);
}
} // namespace qm
