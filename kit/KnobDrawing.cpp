/*
 * Paints a rotary knob as layers drawn back to front, each covering the ones before it. drawKnob
 * builds one Geometry from the bounds and the state, then calls in order the ticks and default
 * dot, the well and track, the value arc, the vary band, the modulation arc, the body from
 * KnobBody, the pointer, and finally the focus ring. The body covers whatever earlier layers put
 * inside its 22.5u radius. Each painter reads only Geometry and KnobState, and most return early
 * when their layer has nothing to show. A disabled knob is composited as one layer at 0.45
 * opacity.
 */
#include "kit/KnobDrawing.h"

#include "kit/KnobBody.h"
#include "kit/KnobColours.h"
#include "kit/KnobMetrics.h"
#include "kit/Painters.h"
#include "kit/Palette.h"

namespace qm
{
namespace
{
constexpr float disabledOpacity = 0.45f;
constexpr float minimumUnit = 0.05f;

const juce::Colour cream = Palette::colour (7);
const juce::Colour sage = Palette::colour (59);

juce::Rectangle<float> circleOfDiameter (juce::Point<float> centre, float diameter)
{
    return juce::Rectangle<float> (diameter, diameter).withCentre (centre);
}

// Strokes a straight line along one angle, from radius `from` to radius `to`, in the angle
// convention pointOnCircle uses.
void strokeRadial (juce::Graphics& g, juce::Point<float> centre, float angle, float from, float to, const juce::PathStrokeType& stroke)
{
    juce::Path line;
    line.startNewSubPath (pointOnCircle (centre, from, angle));
    line.lineTo (pointOnCircle (centre, to, angle));
    g.strokePath (line, stroke);
}

// u is the length unit, p is the snapped lower bound for the thinnest widths, a0 and a1 are the
// end angles, and span is a1 - a0.
struct Geometry
{
    juce::Point<float> centre;
    float u, p, a0, a1, span;

    // Linear in the proportion: with a0 = -2.4 and a1 = 2.4, a proportion of 0.25 gives -1.2.
    float angleAt (float proportion) const { return a0 + span * proportion; }
};

void drawTicksAndDefault (juce::Graphics& g, const Geometry& k, const KnobState& state)
{
    const auto u = k.u;
    const auto d = k.angleAt (state.defaultProportion);

    g.setColour (state.hovered ? Palette::colour (14) : dimGrey.withAlpha (0.7f));
    const juce::PathStrokeType tick (std::max (u, k.p), juce::PathStrokeType::curved, juce::PathStrokeType::butt);
    // The end ticks sit between radius 27u and 28u, and are at least p wide.
    for (auto end : { k.a0, k.a1 })
        if (std::abs (end - d) >= 0.05f) // the default dot marks that end already
            strokeRadial (g, k.centre, end, 27.0f * u, 28.0f * u, tick);

    const auto amber = Palette::colour (6);
    g.setColour (state.atDefault ? amber.interpolatedWith (cream, 0.5f) : amber.withAlpha (0.45f));
    const auto dot = std::max (2.3f * u, 1.8f);
    // The centre is put half a diameter out, so the dot's inner edge sits at 26.4u. At u = 1 the
    // dot is 2.3 wide, centred at 27.55.
    g.fillEllipse (circleOfDiameter (pointOnCircle (k.centre, 26.4f * u + dot / 2.0f, d), dot));
}

void drawWell (juce::Graphics& g, const Geometry& k)
{
    const auto u = k.u;
    const auto cx = k.centre.x, cy = k.centre.y;
    const auto black = juce::Colours::black;

    // Vertical shading over the well, radius 23.4u, lighter at the top.
    g.setGradientFill ({ black.withAlpha (0.2f), cx, cy - 23.4f * u, black.withAlpha (0.55f), cx, cy + 23.4f * u, false });
    g.fillEllipse (circleOfDiameter (k.centre, 2.0f * 23.4f * u));

    const juce::Point<float> shadowCentre { cx + 0.9f * u, cy + 2.2f * u };
    // A radial shadow centred 0.9u right and 2.2u below the middle, reaching 25.2u, with a stop at
    // 0.8.
    juce::ColourGradient shadow { black.withAlpha (0.85f), shadowCentre, black.withAlpha (0.0f), shadowCentre.translated (25.2f * u, 0.0f), true };
    shadow.addColour (0.8, black.withAlpha (0.6f));
    g.setGradientFill (shadow);
    g.fillEllipse (circleOfDiameter (shadowCentre, 2.0f * 25.2f * u));

    juce::Path highlight;
    highlight.addCentredArc (cx, cy, 23.4f * u, 23.4f * u, 0.0f, -2.2f, 0.6f, true);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.strokePath (highlight, juce::PathStrokeType (std::max (0.7f * u, 0.6f), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The track is four strokes over the full sweep: a dark bed, an outer hairline at 27.072u, the
    // track itself at the same 25.2u radius and 2.4u width as the value arc, and a faint inner
    // line.
    strokeArc (g, k.centre, 25.2f * u, 3.48f * u, k.a0, k.a1, black.withAlpha (0.55f));
    strokeArc (g, k.centre, 27.072f * u, std::max (0.6f * u, 0.6f), k.a0, k.a1, juce::Colours::white.withAlpha (0.06f));
    strokeArc (g, k.centre, 25.2f * u, 2.4f * u, k.a0, k.a1, Palette::colour (71));
    strokeArc (g, k.centre, 24.48f * u, 0.96f * u, k.a0, k.a1, Palette::colour (60).withAlpha (0.16f));
}

void drawValueArc (juce::Graphics& g, const Geometry& k, const KnobState& state, int sizeClass)
{
    // The arc runs from the bipolar centre to the value, so nothing is drawn while the two are
    // within 0.002 of each other.
    if (std::abs (state.proportion - state.bipolarCentre) <= 0.002f)
        return;

    const auto u = k.u;
    const bool large = sizeClass == 0;
    // Bypass wins over an explicit arc colour, and either wins over the size-class default. Only
    // class 0 gets its palette colour.
    auto c = state.bypassed         ? dimGrey
             : state.valueArcColour ? *state.valueArcColour
             : large                ? Palette::colour (53)
                                    : juce::Colour (0xffc6a57au).withAlpha (0.85f);

    // Dragging brightens more than hovering.
    if (state.dragging)
        c = c.brighter (0.15f);
    else if (state.hovered)
        c = c.brighter (0.08f);

    const auto o = k.angleAt (state.bipolarCentre);
    const auto v = k.angleAt (state.proportion);
    const auto radius = 25.2f * u, thickness = 2.4f * u;

    // Five faint strokes at 1.2, 1.45, 1.7, 1.95 and 2.2 times the track width make the glow. A
    // bypassed knob has none.
    if (! state.bypassed)
        for (int i = 0; i < 5; ++i)
            strokeArcRange (g, k.centre, radius, thickness, o, v, c.withAlpha (large ? 0.06f : 0.03f), 1.2f + 0.25f * static_cast<float> (i));

    strokeArcRange (g, k.centre, radius, thickness, o, v, c, 0.85f);
    // The lighter tip covers the last 35% of the arc: origin 0 and value 1 give 0.65..1.
    strokeArcRange (g, k.centre, radius, thickness, v - (v - o) * 0.35f, v, c.interpolatedWith (cream, 0.25f).withAlpha (0.6f), 0.85f);

    g.setColour (c.interpolatedWith (cream, 0.6f));
    // A round end dot, as wide as the arc.
    g.fillEllipse (circleOfDiameter (pointOnCircle (k.centre, radius, v), thickness));
}

void drawVaryRange (juce::Graphics& g, const Geometry& k, const KnobState& state)
{
    // A vary range of 0, the value read when the property is absent, skips the band.
    if (state.varyRange <= 0.0005f)
        return;

    const auto u = k.u;
    const auto radius = 29.2f * u, width = std::max (1.6f * u, 1.2f);
    strokeArc (g, k.centre, radius, width, k.a0, k.a1, juce::Colours::white.withAlpha (0.07f));

    // The band is the value ± range, clamped to the sweep: value 0.9 with range 0.2 covers
    // 0.7..1.0.
    const auto lo = k.angleAt (juce::jlimit (0.0f, 1.0f, state.proportion - state.varyRange));
    const auto hi = k.angleAt (juce::jlimit (0.0f, 1.0f, state.proportion + state.varyRange));
    strokeArcRange (g, k.centre, radius, width, lo, hi, sage.withAlpha (0.18f), 2.2f);
    strokeArcRange (g, k.centre, radius, width, lo, hi, sage.withAlpha (state.enabled ? 1.0f : 0.5f), 1.0f);

    // The live marker sits varyLive ranges away from the value: 0.9 + 0.5 × 0.2 = 1.0.
    const auto live = juce::jlimit (0.0f, 1.0f, state.proportion + state.varyLive * state.varyRange);
    g.setColour (sage.brighter (0.6f));
    g.fillEllipse (circleOfDiameter (pointOnCircle (k.centre, radius, k.angleAt (live)), 3.0f * u));
}

void drawModulation (juce::Graphics& g, const Geometry& k, const KnobState& state, float size)
{
    if (! state.hasModulation)
        return;

    const auto u = k.u;
    const auto v = k.angleAt (state.proportion);
    // The end of the modulation arc is clamped inside the sweep, whatever the depth.
    const auto m = juce::jlimit (k.a0, k.a1, v + k.span * state.modulationDepth);
    auto from = v, to = m;
    float width = 1.6f * u, radius = 29.2f * u;

    if (state.readableModulation)
    {
        width = std::max (2.6f * u, 2.0f);
        // Keeps the whole stroke inside the bounds: size 60 with u = 1 and width 2.6 gives
        // min(28.7, 29) = 28.7.
        radius = std::min (size / 2.0f - width / 2.0f, 29.0f * u);

        // A shallow depth is widened to 8 degrees around its middle, kept inside the track.
        const auto extent = std::abs (m - v);
        const auto minimumExtent = std::min (0.13962634f, k.span);
        // With a span of 4.8, v = 0 and m = 0.05, the start is 0.025 - 0.0698 = -0.045. It is
        // pushed right if that falls before a0, or left if the arc would pass a1.
        if (extent > 0.00001f && extent < minimumExtent)
        {
            const auto start = (m + v) / 2.0f - minimumExtent / 2.0f;
            from = start < k.a0 ? k.a0 : std::min (k.a1 - minimumExtent, start);
            to = from + minimumExtent;
        }
    }

    strokeArcRange (g, k.centre, radius, width, from, to, state.modulationColour, 1.0f);

    // The dot marks the current modulation: depth × modulationValue of the span from the value,
    // clamped to the sweep.
    const auto dotAngle = juce::jlimit (k.a0, k.a1, v + k.span * state.modulationDepth * state.modulationValue);
    g.setColour (cream);
    g.fillEllipse (circleOfDiameter (pointOnCircle (k.centre, radius, dotAngle), 2.4f * u));
}

void drawPointer (juce::Graphics& g, const Geometry& k, const KnobState& state)
{
    const auto u = k.u;
    const auto v = k.angleAt (state.proportion);

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // A dark copy 0.7u lower is drawn first as a shadow. The pointer runs from 8u to 17.6u, inside
    // the 20.7u cap.
    strokeRadial (g, k.centre.translated (0.0f, 0.7f * u), v, 8.0f * u, 17.6f * u, juce::PathStrokeType (std::max (3.0f * u, 1.6f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (state.enabled ? Palette::colour (10) : dimGrey);
    strokeRadial (g, k.centre, v, 8.0f * u, 17.6f * u, juce::PathStrokeType (std::max (2.0f * u, 1.2f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void drawKnob (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state, int sizeClass)
{
    const auto size = std::min (bounds.getWidth(), bounds.getHeight());
    const auto u = size / 60.0f;
    // u ≤ 0.05 means a square of 3 px or less.
    if (u <= minimumUnit)
        return;

    // The saved state restores everything the painters set (colours, fills, resampling quality)
    // when drawKnob returns.
    juce::Graphics::ScopedSaveState saved (g);

    Geometry k;
    k.centre = bounds.getCentre();
    k.u = u;
    // The knob's scale against its class's design diameter, after snapToPixel. A 90 px large knob
    // gives 90 / 60 = 1.5.
    k.p = snapToPixel (g, size / knobMetrics (sizeClass).diameter);
    k.a0 = state.startAngle;
    k.a1 = state.endAngle;
    k.span = k.a1 - k.a0;

    // One layer dims the composite as a whole, so overlapping strokes do not darken each other. It
    // pairs with the end call below on the same test.
    if (! state.enabled)
        g.beginTransparencyLayer (disabledOpacity);

    drawTicksAndDefault (g, k, state);
    drawWell (g, k);
    drawValueArc (g, k, state, sizeClass);
    drawVaryRange (g, k, state);
    drawModulation (g, k, state, size);
    drawKnobBody (g, k.centre, u, state.hovered);
    drawPointer (g, k, state);

    if (state.focused)
    {
        const auto t = std::max (u, k.p);
        g.setColour (Palette::colour (9).withAlpha (0.85f));
        // The ring's outer edge lies on the 60u square: diameter 60u - t plus a stroke of t.
        g.drawEllipse (circleOfDiameter (k.centre, 2.0f * (30.0f * u - t / 2.0f)), t);
    }

    if (! state.enabled)
        g.endTransparencyLayer();
}
} // namespace qm
