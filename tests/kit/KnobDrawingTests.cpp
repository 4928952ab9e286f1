// Knob pictures drawn into images and sampled at polar positions around the knob's centre.
#include "KitRendering.h"
#include "KnobPictures.h"

#include "kit/KnobDrawing.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

namespace
{
// The travel spans 1.6 pi, i.e. 288 degrees, the upper bound the modulation test checks against.
constexpr float a0 = 1.2f * kittest::pi, a1 = 2.8f * kittest::pi;
constexpr int knobSide = 120; // 2 pixels per unit
constexpr float pixelsPerUnit = knobSide / 60.0f;

// defaultProportion 0.5 puts the default dot at the middle; tests that sample there or near the
// top set it to 0.
qm::KnobState knob (float proportion)
{
    qm::KnobState s;
    s.proportion = proportion;
    s.startAngle = a0;
    s.endAngle = a1;
    s.defaultProportion = 0.5f;
    return s;
}

// The image is always knobSide square. size only changes the knob's bounds, centred in it, so tiny
// knobs are drawn on the same canvas.
juce::Image draw (const qm::KnobState& state, int sizeClass = 0, float size = knobSide)
{
    return kittest::render (knobSide, knobSide, kittest::knobGround, 1.0f, [&] (juce::Graphics& g) {
        qm::drawKnob (g, juce::Rectangle<float> (size, size).withCentre ({ knobSide / 2.0f, knobSide / 2.0f }), state, sizeClass);
    });
}

// The pixel at a proportion of the knob's travel and a radius in units.
juce::Colour at (const juce::Image& image, float proportion, float radius)
{
    // Truncation to int picks the pixel whose square contains the point.
    const auto p = qm::pointOnCircle ({ knobSide / 2.0f, knobSide / 2.0f }, radius * pixelsPerUnit, a0 + (a1 - a0) * proportion);
    return image.getPixelAt (static_cast<int> (p.x), static_cast<int> (p.y));
}

// The brightest pixel of the 3 x 3 block around a polar position.
juce::Colour brightestNear (const juce::Image& image, float proportion, float radius)
{
    const auto p = qm::pointOnCircle ({ knobSide / 2.0f, knobSide / 2.0f }, radius * pixelsPerUnit, a0 + (a1 - a0) * proportion);
    // A default Colour is transparent black, brightness 0, so the first pixel with any brightness
    // replaces it.
    juce::Colour best;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (const auto c = image.getPixelAt (static_cast<int> (p.x) + dx, static_cast<int> (p.y) + dy);
                kittest::brightness (c) > kittest::brightness (best))
                best = c;
    return best;
}

// Loose tests on channel gaps, so the checks survive antialiasing and alpha over the ground.
bool isAmber (juce::Colour c) { return c.getRed() > 120 && c.getRed() > c.getBlue() + 60; }
bool isSage (juce::Colour c) { return c.getGreen() > 100 && c.getGreen() > c.getRed() + 15 && c.getGreen() > c.getBlue() + 15; }

void expectNear (juce::Colour actual, juce::Colour expected, int tolerance, const std::string& where)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << where;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << where;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << where;
}

// In units, so 25.2 lands at 50.4 pixels from the centre.
constexpr float trackRadius = 25.2f, bandRadius = 29.2f;

TEST (KnobDrawing, NothingAtThreePixelsAndTheWholeKnobJustAbove)
{
    // At 3 pixels and below, the knob must draw nothing at all; 3.1 must draw something.
    EXPECT_EQ (kittest::countChangedPixels (draw (knob (0.5f), 0, 3.0f), kittest::knobGround), 0);
    EXPECT_EQ (kittest::countChangedPixels (draw (knob (0.5f), 0, 2.0f), kittest::knobGround), 0);
    EXPECT_GT (kittest::countChangedPixels (draw (knob (0.5f), 0, 3.1f), kittest::knobGround), 0);
}

TEST (KnobDrawing, TheValueArcAppearsPastItsThresholdAndRunsFromItsOrigin)
{
    // At the minimum the tip sits on the start angle; just below the threshold there is none.
    EXPECT_FALSE (isAmber (at (draw (knob (0.002f)), 0.0f, trackRadius)));
    // The arc switches on between 0.002 and 0.0021 of the travel.
    EXPECT_TRUE (isAmber (at (draw (knob (0.0021f)), 0.0f, trackRadius)));

    const struct
    {
        const char* name;
        float proportion, centre;
        // With a bipolar centre, the arc runs from that centre to the proportion. At 0.75 with
        // centre 0.5, 0.55 and 0.7 are lit while 0.45 and 0.85 are not.
        std::vector<float> lit, dark;
    } cases[] {
        { "half way", 0.5f, 0.0f, { 0.05f, 0.25f, 0.45f }, { 0.6f, 0.9f } },
        { "bipolar right of centre", 0.75f, 0.5f, { 0.55f, 0.7f }, { 0.3f, 0.45f, 0.85f } },
        { "bipolar left of centre", 0.25f, 0.5f, { 0.3f, 0.45f }, { 0.15f, 0.55f, 0.75f } },
        { "bipolar at its centre", 0.5f, 0.5f, {}, { 0.3f, 0.45f, 0.55f, 0.7f } },
    };
    for (const auto& c : cases)
    {
        auto state = knob (c.proportion);
        state.bipolarCentre = c.centre;
        const auto image = draw (state);
        for (auto p : c.lit)
            EXPECT_TRUE (isAmber (at (image, p, trackRadius))) << c.name << " at " << p;
        for (auto p : c.dark)
            EXPECT_FALSE (isAmber (at (image, p, trackRadius))) << c.name << " at " << p;
    }
}

TEST (KnobDrawing, TheArcColourComesFromTheSizeClassTheArcColourPropertyAndBypass)
{
    const auto arcAt = [] (qm::KnobState state, int sizeClass) { return at (draw (state, sizeClass), 0.3f, trackRadius); };

    auto state = knob (0.6f);
    const auto large = arcAt (state, 0), small = arcAt (state, 2);
    // sizeClass 0 is expected to use Palette colour 53 and sizeClass 2 to be dimmer; a set
    // valueArcColour is expected at full strength even on a small knob.
    expectNear (large, qm::Palette::colour (53), 24, "large knob arc");
    EXPECT_LT (kittest::brightness (small), kittest::brightness (juce::Colour (0xffc6a57a))) << "small knob arc at 0.85 alpha";

    state.valueArcColour = juce::Colour (0xff3080ff);
    expectNear (arcAt (state, 2), juce::Colour (0xff3080ff), 24, "arcColour on a small knob, full alpha");

    state.bypassed = true;
    // Bypass wins over the custom arc colour set just above.
    expectNear (arcAt (state, 0), qm::Palette::colour (70), 12, "bypassed");
}

TEST (KnobDrawing, TheVaryBandAndItsLiveMarkerStayInsideTheTravel)
{
    const struct
    {
        const char* name;
        float proportion, range, live;
        std::vector<float> band, outside;
        float marker;
    } cases[] {
        { "centred band", 0.5f, 0.2f, 0.0f, { 0.35f, 0.65f }, { 0.25f, 0.75f }, 0.5f },
        { "marker at the upper limit", 0.5f, 0.2f, 1.0f, { 0.35f, 0.6f }, { 0.25f, 0.78f }, 0.7f },
        { "marker at the lower limit", 0.5f, 0.2f, -1.0f, { 0.4f, 0.65f }, { 0.22f, 0.75f }, 0.3f },
        { "band clamped at the end", 0.9f, 0.3f, 1.0f, { 0.7f, 0.97f }, { 0.5f }, 1.0f },
        { "marker clamped at the start", 0.1f, 0.5f, -1.0f, { 0.05f, 0.5f }, { 0.7f }, 0.0f },
    };
    for (const auto& c : cases)
    {
        auto state = knob (c.proportion);
        state.varyRange = c.range;
        state.varyLive = c.live;
        const auto image = draw (state);
        for (auto p : c.band)
            EXPECT_TRUE (isSage (at (image, p, bandRadius))) << c.name << " band at " << p;
        for (auto p : c.outside)
            EXPECT_FALSE (isSage (at (image, p, bandRadius))) << c.name << " outside at " << p;

        // The marker is a brighter sage than the band, and wider.
        const auto marker = brightestNear (image, c.marker, bandRadius);
        EXPECT_TRUE (isSage (marker)) << c.name;
        // The marker must be more than 25 brighter than Palette colour 59.
        EXPECT_GT (kittest::brightness (marker), kittest::brightness (qm::Palette::colour (59)) + 25) << c.name;
    }
}

TEST (KnobDrawing, AVaryRangeShowsOnlyAboveFiveTenThousandths)
{
    auto state = knob (0.5f);
    state.varyRange = 0.0005f;
    // A range of 0.0005 must draw no band; 0.0006 must draw one.
    EXPECT_FALSE (isSage (at (draw (state), 0.5f, bandRadius)));
    state.varyRange = 0.0006f;
    EXPECT_TRUE (isSage (at (draw (state), 0.5f, bandRadius)));
    // The guide ring lies along the whole travel.
    EXPECT_NE (at (draw (state), 0.1f, bandRadius), kittest::knobGround);
}

TEST (KnobDrawing, ADisabledKnobIsDrawnThroughAFadedLayerWithAGreyPointer)
{
    const auto pointer = [] (bool enabled) {
        auto state = knob (0.5f);
        state.enabled = enabled;
        // Radius 12.8 units at the middle of the travel lands on the pointer.
        return at (draw (state), 0.5f, 12.8f);
    };
    expectNear (pointer (true), qm::Palette::colour (10), 8, "enabled pointer");

    const auto grey = qm::Palette::colour (70);
    // The disabled pointer is expected to be the grey at 0.45 strength over the ground.
    const auto faded = kittest::knobGround.interpolatedWith (grey, 0.45f);
    expectNear (pointer (false), faded, 8, "disabled pointer at 0.45 over the ground");

    // The band is at half strength inside the same layer.
    auto state = knob (0.5f);
    state.varyRange = 0.2f;
    state.enabled = false;
    // Ring, glow and the band at 0.5 over the ground give green 121; at full strength 184. Through
    // the layer: 13 + 0.45 (121 - 13), against 90 for a band left at full strength.
    EXPECT_NEAR (at (draw (state), 0.4f, bandRadius).getGreen(), 62, 8);
}

TEST (KnobDrawing, TheFocusRingTouchesTheEdgeOfTheKnobSquare)
{
    auto state = knob (0.5f);
    state.defaultProportion = 0.0f; // keep the default dot away from the top
    // Row 1 at the top centre stays ground without focus, so any change there comes from the ring.
    EXPECT_EQ (draw (state).getPixelAt (knobSide / 2, 1), kittest::knobGround);

    state.focused = true;
    const auto ring = draw (state).getPixelAt (knobSide / 2, 1); // t = max(u, p) = 2: the ring covers rows 0 and 1
    expectNear (ring, kittest::knobGround.interpolatedWith (qm::Palette::colour (9), 0.85f), 10, "focus ring");
    // Row 3 must still be ground, so the ring stays within the outermost rows.
    EXPECT_EQ (draw (state).getPixelAt (knobSide / 2, 3), kittest::knobGround);
}

TEST (KnobDrawing, HoverBrightensTheEndTicksAndTheArc)
{
    auto state = knob (0.6f);
    const auto plain = draw (state);
    state.hovered = true;
    const auto hovered = draw (state);
    // Radius 27.5 at the end of the travel lands on the end tick; hover must raise it by more than
    // 20.
    EXPECT_GT (kittest::brightness (at (hovered, 1.0f, 27.5f)), kittest::brightness (at (plain, 1.0f, 27.5f)) + 20);
    EXPECT_GT (kittest::brightness (at (hovered, 0.3f, trackRadius)), kittest::brightness (at (plain, 0.3f, trackRadius)));
}

// The angular extent, in degrees along the travel, of the modulation colour at a radius, scanned
// in tenths of a degree from a little before the start to a little past the end.
struct AngularExtent
{
    // Starts inverted, so an image with no modulation colour leaves from above to.
    float from = 1.0e9f, to = -1.0e9f;
};

AngularExtent modulationExtent (const juce::Image& image, float radius)
{
    AngularExtent e;
    const auto travel = juce::radiansToDegrees (a1 - a0);
    // Scans 6 degrees past each end so any spill beyond the travel would be seen; 0.1 degree steps
    // give enough resolution for the 1.1 tolerance.
    for (float d = -6.0f; d <= travel + 6.0f; d += 0.1f)
    {
        const auto c = at (image, d / travel, radius);
        // Matches the strong blue of the modulation colour set below, not the amber arc or sage
        // band.
        if (c.getBlue() > 150 && c.getBlue() > c.getRed() + 80)
        {
            e.from = std::min (e.from, d);
            e.to = std::max (e.to, d);
        }
    }
    return e;
}

TEST (KnobDrawing, ReadableModulationIsWidenedToEightDegreesInsideTheTrack)
{
    const auto none = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        bool readable;
        float proportion, depth, value;
        // Plain modulation runs from the proportion for depth x 288 degrees: 0.05 gives 144 to
        // 158.4. Readable depth 0.01 (2.88 degrees) is widened to 8 around its middle 145.44,
        // giving 141.44 to 149.44. Near an end it is shifted back inside, giving 0 to 8 or 280 to
        // 288.
        float from, to; // expected, in degrees along the travel; NaN where the cream dot hides the end
    } cases[] {
        { "plain, as deep as it is", false, 0.5f, 0.05f, 0.5f, 144.0f, 158.4f },
        { "readable, widened around its middle", true, 0.5f, 0.01f, 0.5f, 141.44f, 149.44f },
        { "readable, kept inside at the start", true, 0.002f, -0.01f, 0.0f, none, 8.0f },
        { "readable, kept inside at the end", true, 0.998f, 0.01f, 1.0f, 280.0f, none },
        { "readable and deep enough already", true, 0.5f, 0.1f, 0.5f, 144.0f, 172.8f },
    };

    for (const auto& c : cases)
    {
        auto state = knob (c.proportion);
        state.defaultProportion = 0.0f;
        state.hasModulation = true;
        state.readableModulation = c.readable;
        state.modulationDepth = c.depth;
        state.modulationValue = c.value;
        state.modulationColour = juce::Colour (0xff2060ff);
        // The readable stroke is max(5.2, 2) = 5.2 pixels here and the plain one 3.2.
        const auto width = c.readable ? std::max (2.6f * pixelsPerUnit, 2.0f) : 1.6f * pixelsPerUnit;
        // Readable: min(60 - 2.6, 58) = 57.4 pixels, i.e. 28.7 units, so the thicker stroke stays
        // inside the square. Plain: 29.2 units.
        const auto radius = (c.readable ? std::min (knobSide / 2.0f - width / 2.0f, 29.0f * pixelsPerUnit) : 29.2f * pixelsPerUnit) / pixelsPerUnit;

        // At this radius a degree is about a pixel: allow one either side for antialiasing.
        const auto e = modulationExtent (draw (state), radius);
        if (! std::isnan (c.from))
        {
            EXPECT_NEAR (e.from, c.from, 1.1f) << c.name;
        }
        if (! std::isnan (c.to))
        {
            EXPECT_NEAR (e.to, c.to, 1.1f) << c.name;
        }
        // Whatever the case, no modulation colour may appear more than 0.6 degrees outside the 0
        // to 288 travel.
        EXPECT_GE (e.from, -0.6f) << c.name;
        EXPECT_LE (e.to, 288.6f) << c.name;
    }
}
} // namespace
