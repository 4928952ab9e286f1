// The kit look-and-feel's text buttons and toggle buttons.
#include "kit/KitColours.h"
#include "kit/LabelText.h"
#include "kit/LookAndFeel.h"
#include "kit/LookAndFeelShared.h"
#include "kit/OnDark.h"
#include "kit/Palette.h"
#include "kit/Typefaces.h"

namespace qm
{
namespace
{
// Reads a flag from the component's property set; a missing property reads as false, so a button
// nobody has marked counts as unlit.
bool propertyFlag (const juce::Component& c, const juce::Identifier& name)
{
    return static_cast<bool> (c.getProperties().getWithDefault (name, false));
}

/** The outline every button look is cut from: a capsule for a stand-alone button; for one that
    joins its neighbours, smaller corners and square ones on each joined side. */
struct ButtonShape
{
    // Reads the connected-edge flags once, at construction; every path the shape builds afterwards
    // reuses them, so a shape reflects the button's joins at the moment it was made.
    explicit ButtonShape (const juce::Button& button)
    {
        const auto h = static_cast<float> (button.getHeight());
        const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
        const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
        connected = left || right || top || bottom;
        // A joined button gets corners of 30% of its height, capped at 6: h = 30 gives min (9, 6)
        // = 6, and h = 16 gives 4.8. A stand-alone button gets half its height, so h = 24 gives a
        // radius of 12 and semicircular ends.
        corner = connected ? juce::jmin (0.3f * h, 6.0f) : 0.5f * h;
        // A corner stays round only if neither of the two sides meeting there is joined; a button
        // joined on its left alone gets square left corners and round right ones.
        topLeft = ! (left || top);
        topRight = ! (right || top);
        bottomLeft = ! (left || bottom);
        bottomRight = ! (right || bottom);
    }

    // Builds the outline in any box with the stored radius and per-corner rounding, so shadows,
    // bodies, rims and clip regions all share one silhouette.
    juce::Path operator() (float x, float y, float w, float h) const
    {
        juce::Path p;
        p.addRoundedRectangle (x, y, w, h, corner, corner, topLeft, topRight, bottomLeft, bottomRight);
        return p;
    }

    juce::Path operator() (juce::Rectangle<float> r) const { return (*this) (r.getX(), r.getY(), r.getWidth(), r.getHeight()); }

    // True when any edge is joined; callers use it to pick the flat look and to drop the lip or
    // shadow pixel.
    bool connected = false;
    float corner = 0.0f;
    // Which corners are drawn round; all four stay true for a stand-alone button.
    bool topLeft = true, topRight = true, bottomLeft = true, bottomRight = true;
};

void stroke (juce::Graphics& g, const juce::Path& p, float thickness)
{
    g.strokePath (p, juce::PathStrokeType (thickness));
}

/** The pressed and the toggled looks: a lip below (stand-alone only), a vertical gradient, an
    inner sheen or shadow, a rim. */
void drawGlossy (juce::Graphics& g, const ButtonShape& shape, float W, float B, float a, bool on, juce::Colour top, juce::Colour bottom)
{
    // W and B are the body's width and height, already reduced by the caller; a multiplies every
    // alpha so that a disabled button fades evenly.
    const auto body = shape (0.5f, 0.5f, W, B);

    // A stand-alone button shows a faint white copy one pixel lower as a lip, drawn in the bottom
    // pixel the caller kept out of B; joined buttons have no such pixel.
    if (! shape.connected)
    {
        g.setColour (juce::Colours::white.withAlpha (0.07f * a));
        g.fillPath (shape (0.5f, 1.5f, W, B));
    }

    g.setGradientFill (verticalGradient (alphaTimes (top, a), 0.5f, alphaTimes (bottom, a), B + 0.5f));
    g.fillPath (body);

    {
        // The clip to the body lasts only for this block, so the rim stroked afterwards is not cut
        // by it.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (body);

        // The toggled look gets a sheen fading over the upper half and a one-pixel warm line on
        // the top edge. For example, with B = 22 the sheen runs from white at 0.22·a at y 0.5 to
        // clear at y 11.5.
        if (on)
        {
            g.setGradientFill (verticalGradient (juce::Colours::white.withAlpha (0.22f * a), 0.5f, juce::Colours::white.withAlpha (0.0f), 0.5f * B + 0.5f));
            g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, W, juce::jmax (0.5f * B, 0.0f)));
            g.setColour (juce::Colour (0xfff3c08e).withAlpha (0.8f * a));
            g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, W, 1.0f));
        }
        else
        {
            // The pressed look gets a dark shade over the top four pixels instead, so the face
            // looks sunk.
            g.setGradientFill (verticalGradient (juce::Colours::black.withAlpha (0.22f * a), 0.5f, juce::Colours::black.withAlpha (0.0f), 4.5f));
            g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, W, 4.0f));
        }
    }

    const auto rim = on ? entry (5).darker (0.25f) : entry (64);
    g.setColour (alphaTimes (rim, 0.8f * a));
    // The rim is inset half a pixel further than the body so that its one-pixel line lies inside
    // the fill.
    stroke (g, shape (1.0f, 1.0f, juce::jmax (W - 1.0f, 0.0f), juce::jmax (B - 1.0f, 0.0f)), 1.0f);
}

/** A button at rest: a drop shadow, a dark gradient, a rim and a faint sheen on its upper half. */
void drawRaised (juce::Graphics& g, const ButtonShape& shape, float W, float B, float a, bool lit, bool over)
{
    // Two shadows are drawn before the body: a wider, fainter one offset (1.1, 2.3) and a denser
    // one offset (0.8, 1.4). The body then covers all but the parts that stick out below and to
    // the right.
    g.setColour (juce::Colours::black.withAlpha (0.22f * a));
    g.fillPath (shape (1.1f, 2.3f, W, B));
    g.setColour (juce::Colours::black.withAlpha (0.38f * a));
    g.fillPath (shape (0.8f, 1.4f, W, B));

    auto top = entry (61), bottom = entry (29);
    // The lit blend and the hover brightening stack, so a lit button under the mouse gets both.
    if (lit)
    {
        top = top.interpolatedWith (entry (6), 0.3f);
        bottom = bottom.interpolatedWith (entry (9), 0.3f);
    }
    if (over)
    {
        top = top.brighter (0.03f);
        bottom = bottom.brighter (0.03f);
    }

    g.setGradientFill (verticalGradient (alphaTimes (top, a), 0.5f, alphaTimes (bottom, a), B + 0.5f));
    g.fillPath (shape (0.5f, 0.5f, W, B));

    const auto rim = over ? entry (64).withAlpha (0.7f) : entry (0);
    g.setColour (alphaTimes (rim, a));
    stroke (g, shape (1.0f, 1.0f, juce::jmax (W - 1.0f, 0.0f), juce::jmax (B - 1.0f, 0.0f)), 1.0f);

    // The sheen is clipped one pixel inside the rim so it never paints over the rim. The saved
    // state is restored when the function returns.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (shape (1.5f, 1.5f, juce::jmax (W - 2.0f, 0.0f), juce::jmax (B - 2.0f, 0.0f)));
    g.setGradientFill (verticalGradient (juce::Colours::white.withAlpha (0.1f * a), 0.5f, juce::Colours::white.withAlpha (0.0f), 0.45f * B + 0.5f));
    g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, W, B));
}

/** An unselected button in a joined row: a dark well with an outline and a shade from the top. */
void drawFlat (juce::Graphics& g, const ButtonShape& shape, float w, float h, float a, bool lit, bool over)
{
    // A joined button fills its full bounds (w, h), not W and B, so that neighbours meet without
    // gaps.
    auto c = entry (37);
    if (lit)
        c = c.interpolatedWith (entry (9), 0.25f);
    if (over)
        c = c.brighter (0.04f);

    g.setColour (alphaTimes (c, a));
    g.fillPath (shape (0.0f, 0.0f, w, h));
    g.setColour (alphaTimes (entry (32), a));
    stroke (g, shape (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f)), 1.0f);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (shape (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f)));
    // The shade from the top reaches min (0.3·h, 5) pixels: 5 for h = 24, 3.6 for h = 12.
    g.setGradientFill (verticalGradient (juce::Colours::black.withAlpha (0.34f * a), 0.0f, juce::Colours::black.withAlpha (0.0f), juce::jmin (0.3f * h, 5.0f)));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, h));
}

/** Dark text on light fills, cream on dark ones, by perceived brightness. */
juce::Colour textOn (juce::Colour fill)
{
    // The weights sum to 1, so the root lies in 0..1. White gives 1 and gets dark text; pure red
    // gives sqrt (0.241) ≈ 0.49, which is below 0.55, so it gets the palette colour.
    const auto r = fill.getFloatRed(), gr = fill.getFloatGreen(), b = fill.getFloatBlue();
    const auto luminance = std::sqrt (0.241f * r * r + 0.691f * gr * gr + 0.068f * b * b);
    return luminance > 0.55f ? juce::Colour (0xff111215) : entry (45);
}

void drawChevron (juce::Graphics& g, float w, float h, bool pointsRight, bool down)
{
    // s is 16% of the smaller side, and d mirrors the x offsets so the tip faces the chosen way.
    // On a 24 × 24 button, s = 3.84: the chevron is 3.84 wide and 7.68 tall, stroked at max (1.23,
    // 1.4) = 1.4. A pressed button moves it down one pixel.
    const auto s = 0.16f * juce::jmin (w, h);
    const auto d = pointsRight ? 1.0f : -1.0f;
    const auto cx = w / 2.0f, cy = h / 2.0f + (down ? 1.0f : 0.0f);

    juce::Path p;
    p.startNewSubPath (cx - 0.5f * s * d, cy - s);
    p.lineTo (cx + 0.5f * s * d, cy);
    p.lineTo (cx - 0.5f * s * d, cy + s);
    g.strokePath (p, juce::PathStrokeType (juce::jmax (0.32f * s, 1.4f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

// Looks are chosen in order: dark ground (returns early), the button's own colours, disabled and
// toggled, toggled, joined, pressed, and at rest. The focus ring is added afterwards to every look
// except the dark-ground one.
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool over, bool down)
{
    const auto w = static_cast<float> (button.getWidth()), h = static_cast<float> (button.getHeight());
    const bool lit = propertyFlag (button, "lit");
    const bool on = button.getToggleState();
    const bool dark = isOnDark (&button);
    // The own on colour applies when the button is on or lit; the own off colour applies only when
    // it is off. An on button with only an off colour set therefore falls through to the amber
    // gloss.
    const bool ownOn = button.isColourSpecified (juce::TextButton::buttonOnColourId) && (on || lit);
    const bool ownOff = button.isColourSpecified (juce::TextButton::buttonColourId) && ! on;

    const ButtonShape shape (button);
    // A disabled button scales every alpha by disabledFactor.
    const auto a = button.isEnabled() ? 1.0f : disabledFactor;
    const auto W = juce::jmax (w - 1.0f, 0.0f);
    const auto H1 = juce::jmax (h - 1.0f, 0.0f);
    // For a stand-alone button with h = 24: H1 = 23 and B = 22. A joined button keeps B = 23.
    const auto B = shape.connected ? H1 : juce::jmax (H1 - 1.0f, 0.0f); // stand-alone: bottom pixel for lip or shadow
    const auto body = shape (0.5f, 0.5f, W, B);
    const auto inner = shape (1.0f, 1.0f, juce::jmax (W - 1.0f, 0.0f), juce::jmax (B - 1.0f, 0.0f));

    if (dark)
    {
        // Pressed wins over hover. The background colour argument is ignored on dark ground.
        auto c = on ? entry (9) : entry (36);
        if (down)
            c = c.darker (0.15f);
        else if (over)
            c = c.brighter (0.12f);

        g.setColour (alphaTimes (c, a));
        g.fillPath (body);
        g.setColour (juce::Colours::white.withAlpha (juce::jlimit (0.0f, 1.0f, 0.08f * a)));
        stroke (g, inner, 1.0f);
        return; // no focus ring on dark ground
    }

    if (ownOn || ownOff)
    {
        auto c = backgroundColour;
        if (ownOn)
        {
            const auto own = button.findColour (juce::TextButton::buttonOnColourId);
            // A lit button that is not on shows its own on colour at alpha 0x73 instead of at full
            // strength.
            c = on ? own : own.withAlpha (static_cast<juce::uint8> (0x73));
        }

        // No extra lit tint is added when the own on colour is in use, because the faded own
        // colour already marks the lit state.
        if (lit && ! ownOn)
            c = c.interpolatedWith (entry (9), 0.25f);
        if (down)
            c = c.darker (0.12f);
        else if (over)
            c = c.brighter (0.08f);

        g.setColour (alphaTimes (c, a));
        g.fillPath (body);
        g.setColour (entry (35).withAlpha (0.576f * a));
        stroke (g, inner, 1.0f);
    }
    else if (on && ! button.isEnabled())
    {
        // A disabled, toggled button is drawn without disabledFactor: a muted fill and a faint
        // outline inset 0.75 on each side. A joined button fills its whole bounds; a stand-alone
        // one fills the body box.
        const auto rect = shape.connected ? juce::Rectangle<float> (0.0f, 0.0f, w, h)
                                          : juce::Rectangle<float> (0.5f, 0.5f, W, B);
        g.setColour (entry (37).interpolatedWith (entry (9), 0.1f));
        g.fillPath (shape (rect));
        g.setColour (entry (9).withAlpha (static_cast<juce::uint8> (0x73)));
        stroke (g, shape (rect.getX() + 0.75f, rect.getY() + 0.75f, juce::jmax (rect.getWidth() - 1.5f, 0.0f), juce::jmax (rect.getHeight() - 1.5f, 0.0f)), 1.0f);
    }
    else if (on)
    {
        // Hovering lightens only the top stop of the amber gloss.
        drawGlossy (g, shape, W, B, a, true, juce::Colour (over ? 0xffefc497 : 0xffe5b484), juce::Colour (0xff96552d));
    }
    else if (shape.connected)
    {
        // A joined button that is off gets the flat well, with no pressed variant: down is not
        // passed to drawFlat.
        drawFlat (g, shape, w, h, a, lit, over);
    }
    else if (down)
    {
        drawGlossy (g, shape, W, B, a, false, entry (2), entry (63));
    }
    else
    {
        drawRaised (g, shape, W, B, a, lit, over);
    }

    // The ring uses H1 rather than B, so it takes in the lip pixel of a stand-alone button.
    if (button.hasKeyboardFocus (false))
    {
        g.setColour (entry (9));
        stroke (g, shape (0.5f, 0.5f, W, H1), 1.2f);
    }
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // The size is 52% of the height, clamped to 9..13: h = 20 gives 10.4, and h = 30 gives 13.
    auto size = juce::jlimit (9.0f, 13.0f, 0.52f * static_cast<float> (buttonHeight));
    auto font = makeFont (bodyTypeface(), size, juce::Font::plain);

    const auto room = 0.86f * static_cast<float> (button.getWidth());
    const auto width = textWidth (font, button.getButtonText());
    // If the text is wider than 86% of the button, one proportional rescale brings it to fit,
    // never below 8. For example, a 60-wide button has room 51.6; text 64.5 wide at size 12
    // becomes 12 · 51.6 / 64.5 = 9.6. A zero-width button is left unscaled.
    if (room > 0.0f && room < width)
    {
        size = juce::jmax (room * size / width, 8.0f);
        font = makeFont (bodyTypeface(), size, juce::Font::plain);
    }
    return font;
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool /*over*/, bool down)
{
    const auto w = button.getWidth(), h = button.getHeight();
    const bool on = button.getToggleState();
    const bool litOrOn = on || propertyFlag (button, "lit");
    const bool dark = isOnDark (&button);
    const bool enabled = button.isEnabled();

    // Colour priority: an explicit text on or off colour, then a contrast colour derived from the
    // own on colour, then dark ground, then the toggled look, then the default.
    juce::Colour colour;
    if (on && button.isColourSpecified (juce::TextButton::textColourOnId))
        colour = button.findColour (juce::TextButton::textColourOnId);
    else if (! on && button.isColourSpecified (juce::TextButton::textColourOffId))
        colour = button.findColour (juce::TextButton::textColourOffId);
    else if (litOrOn && button.isColourSpecified (juce::TextButton::buttonOnColourId))
        colour = textOn (button.findColour (juce::TextButton::buttonOnColourId));
    else if (dark)
        colour = entry (45);
    else if (on)
        colour = juce::Colour (0xff1c130c); // dark brown on the amber gloss
    else
        colour = entry (7);

    // A disabled, toggled button on light ground gets its own colour at full alpha, to match the
    // full-alpha background drawn for that case; other disabled buttons get half alpha.
    const bool dimmedToggle = on && ! enabled && ! dark;
    if (dimmedToggle)
        colour = entry (14);

    g.setColour (alphaTimes (colour, enabled || dimmedToggle ? 1.0f : 0.5f));

    const auto text = button.getButtonText();
    const auto trimmed = text.trim();
    // Text that trims to exactly "<" or ">" is drawn as a chevron in the chosen colour instead of
    // a glyph.
    if (trimmed == "<" || trimmed == ">")
    {
        drawChevron (g, static_cast<float> (w), static_cast<float> (h), trimmed == ">", down);
        return;
    }

    const bool compact = propertyFlag (button, "qmCompactChoice");
    const bool connected = button.getConnectedEdgeFlags() != 0;
    // A compact button gets an inset of h/12, at least 1 (h = 24 gives 2); otherwise the inset is
    // min (h/2, 8) (h = 24 gives 8, h = 10 gives 5).
    const auto inset = compact ? juce::jmax (1, juce::roundToInt (static_cast<float> (h) / 12.0f)) : juce::jmin (h / 2, 8);
    // A stand-alone button on light ground loses 3 pixels of text height instead of 2, matching
    // the bottom pixel its background keeps for the lip or shadow.
    const auto textHeight = ! connected && ! dark ? juce::jmax (h - 3, 0) : juce::jmax (h - 2, 0);

    g.setFont (getTextButtonFont (button, h));
    // The text starts at y 1 and moves down a pixel when pressed, following the sunk face. Compact
    // buttons forbid horizontal squashing (scale 1.0); others allow down to 0.7.
    g.drawFittedText (prettifyLabel (text), inset, 1 + (down ? 1 : 0), juce::jmax (w - 2 * inset, 0), textHeight, juce::Justification::centred, 1, compact ? 1.0f : 0.7f);
}

void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool over, bool /*down*/)
{
    const auto w = static_cast<float> (button.getWidth()), h = static_cast<float> (button.getHeight());
    const bool on = button.getToggleState();
    const bool hasText = button.getButtonText().isNotEmpty();
    const auto a = button.isEnabled() ? 1.0f : disabledFactor;

    // The track height is 62% of h, clamped to 8..14, and its width is 1.8 times that, capped at w
    // − 2. For h = 20: f = 12.4 and tw = 22.32. The track sits at x = 2 when there is text and is
    // centred when there is none.
    const auto f = juce::jlimit (8.0f, 14.0f, 0.62f * h); // track height
    const auto tw = juce::jmin (w - 2.0f, 1.8f * f);
    const auto tx = hasText ? 2.0f : w / 2.0f - tw / 2.0f;
    const auto ty = h / 2.0f - f / 2.0f;
    const auto tick = button.isColourSpecified (juce::ToggleButton::tickColourId)
                          ? button.findColour (juce::ToggleButton::tickColourId)
                          : entry (9);

    g.setColour (alphaTimes (on ? tick : entry (69), a));
    g.fillRoundedRectangle (tx, ty, tw, f, f / 2.0f);

    const auto outline = on ? tick.darker (0.35f) : (over ? entry (64) : entry (55));
    g.setColour (alphaTimes (outline, a));
    g.drawRoundedRectangle (tx + 0.5f, ty + 0.5f, juce::jmax (tw - 1.0f, 0.0f), juce::jmax (f - 1.0f, 0.0f), f / 2.0f, 1.0f);

    // The knob's diameter is f − 3, leaving a 1.5-pixel gap all round: f = 12.4 gives k = 9.4, and
    // when off kx = tx + 1.5. The shadow ellipse is drawn 0.8 lower first.
    const auto k = f - 3.0f;
    const auto ky = ty + f / 2.0f - k / 2.0f;
    const auto kx = on ? tx + tw - f / 2.0f - k / 2.0f : tx + f / 2.0f - k / 2.0f;
    g.setColour (entry (35).withAlpha (0.8f * a));
    g.fillEllipse (kx, ky + 0.8f, k, k);
    g.setGradientFill (verticalGradient (alphaTimes (entry (21), a), ky, alphaTimes (entry (39), a), ky + k));
    g.fillEllipse (kx, ky, k, k);

    if (button.hasKeyboardFocus (false))
    {
        g.setColour (entry (9));
        // The ring sits 2 pixels outside the track, with its radius grown by 2 so the curves stay
        // concentric.
        g.drawRoundedRectangle (tx - 2.0f, ty - 2.0f, juce::jmax (tw + 4.0f, 0.0f), juce::jmax (f + 4.0f, 0.0f), f / 2.0f + 2.0f, 1.0f);
    }

    if (hasText)
    {
        // The text size is 62% of h, capped at 12.5 scaled up by h/22 above 22 pixels, and clamped
        // to 9..30: h = 20 gives 12.4, and h = 44 gives min (27.28, 25) = 25. The text starts tw +
        // 9 from the left edge.
        const auto size = juce::jlimit (9.0f, 30.0f, juce::jmin (0.62f * h, 12.5f * juce::jmax (h / 22.0f, 1.0f)));
        g.setColour (alphaTimes (button.findColour (juce::ToggleButton::textColourId), a));
        g.setFont (makeFont (bodyTypeface(), size, juce::Font::plain));
        g.drawFittedText (button.getButtonText(), juce::roundToInt (tw + 9.0f), 0, juce::roundToInt (juce::jmax (w - (tw + 9.0f), 0.0f)), juce::roundToInt (h), juce::Justification::centredLeft, 1, 0.7f);
    }
}

void LookAndFeel::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    const auto font = makeFont (bodyTypeface(), 12.5f, juce::Font::plain);
    // Measures the text at a fixed 12.5, adds 36 pixels for the switch and gaps, and keeps the
    // height.
    button.setSize (juce::roundToInt (textWidth (font, button.getButtonText())) + 36, button.getHeight());
}
} // namespace qm
