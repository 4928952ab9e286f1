/*
 * Checks qm::KnobState::read, which gathers from a juce::Slider and its named properties what the
 * knob painter needs, and the arc helpers strokeArcRange and pointOnCircle. Each test builds a
 * plain slider and sets its range, value, enabled state or properties such as bipolar,
 * qmKnobPreviewState, modDepth or qmVaryRange. It then reads a state and compares fields. Arcs are
 * rendered white on black and sampled at points that pointOnCircle finds on the stroke.
 */
#include "KitRendering.h"
#include "KnobPictures.h"

#include "kit/KnobState.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// A sweep of 1.6 pi, which read is only expected to pass through into the state unchanged.
constexpr float startAngle = 1.2f * kittest::pi, endAngle = 2.8f * kittest::pi;

struct SliderSetup
{
    double minimum, maximum, interval = 0.0;
    std::optional<double> skew;
    double value = 0.0, returnValue = 0.0;
};

// The range is set before the value, because JUCE clamps a value to the current range. The
// double-click return value is what the state's default proportion and atDefault are measured
// against.
void setUp (juce::Slider& slider, const SliderSetup& s)
{
    slider.setRange (s.minimum, s.maximum, s.interval);
    if (s.skew)
        slider.setSkewFactor (*s.skew);
    slider.setValue (s.value, juce::dontSendNotification);
    slider.setDoubleClickReturnValue (true, s.returnValue);
}

TEST (KnobState, BipolarCentreDefaultAndAtDefaultFollowTheRangeAndItsSkew)
{
    // In the skewed case the range is -12..12 with skew 0.5. The centre 0 lies at linear
    // proportion 0.5, which the skew maps to sqrt 0.5 = 0.7071. The return value 6 lies at 0.75
    // and maps to sqrt 0.75 = 0.8660.
    const struct
    {
        const char* name;
        SliderSetup slider;
        // Empty leaves the bipolar property unset, so the range decides. A symmetric range is
        // bipolar with its centre at 0.5; a non-bipolar knob reports centre 0. With the property
        // on, a negative range centres at its maximum, 1.
        std::optional<bool> bipolar;
        float bipolarCentre, defaultProportion;
        // At default means within a thousandth of the return value (0.5004 is, 0.5011 is not) or
        // within half an interval. With interval 1, the value 5 against 5.4 is at default, while
        // the default proportion still uses the unsnapped 5.4: 0.54.
        bool atDefault;
    } cases[] {
        { "symmetric range is bipolar", { -1, 1, 0, {}, 0.2, 0 }, {}, 0.5f, 0.5f, false },
        { "positive range is not", { 0, 1, 0, {}, 0.5, 0.5 }, {}, 0.0f, 0.5f, true },
        { "property switches it off", { -1, 1, 0, {}, 0, 0 }, false, 0.0f, 0.5f, true },
        { "property on a positive range starts at the minimum", { 2, 10, 0, {}, 6, 4 }, true, 0.0f, 0.25f, false },
        { "property on a negative range starts at the maximum", { -10, -2, 0, {}, -6, -6 }, true, 1.0f, 0.5f, true },
        { "skewed centre", { -12, 12, 0, 0.5, 0, 6 }, {}, 0.70710678f, 0.8660254f, false },
        { "return value above the range clamps", { 0, 1, 0, {}, 1, 5 }, {}, 0.0f, 1.0f, false },
        { "return value below the range clamps", { 0, 1, 0, {}, 0, -3 }, {}, 0.0f, 0.0f, false },
        { "within a thousandth is at default", { 0, 1, 0, {}, 0.5004, 0.5 }, {}, 0.0f, 0.5f, true },
        { "past a thousandth is not", { 0, 1, 0, {}, 0.5011, 0.5 }, {}, 0.0f, 0.5f, false },
        { "half an interval counts too", { 0, 10, 1, {}, 5, 5.4 }, {}, 0.0f, 0.54f, true },
    };

    for (const auto& c : cases)
    {
        juce::Slider slider;
        setUp (slider, c.slider);
        if (c.bipolar)
            slider.getProperties().set ("bipolar", *c.bipolar);

        // The proportion 0.3 passed in is expected back as it is, not recomputed from the slider's
        // value of each case.
        const auto state = qm::KnobState::read (slider, 0.3f, startAngle, endAngle);
        EXPECT_NEAR (state.bipolarCentre, c.bipolarCentre, 1.0e-5f) << c.name;
        EXPECT_NEAR (state.defaultProportion, c.defaultProportion, 1.0e-5f) << c.name;
        EXPECT_EQ (state.atDefault, c.atDefault) << c.name;
        EXPECT_EQ (state.proportion, 0.3f) << c.name;
        EXPECT_EQ (state.startAngle, startAngle) << c.name;
        EXPECT_EQ (state.endAngle, endAngle) << c.name;
    }
}

TEST (KnobState, PreviewStatesForceLooksOnlyOnEnabledKnobsExceptFocus)
{
    const struct
    {
        // Preview 1 forces hovered, 2 forces hovered and dragging, and 3 forces focused. Expected:
        // on a slider that is disabled itself or through its parent, only 3 still applies; 7
        // forces nothing.
        int preview;
        bool sliderEnabled, parentEnabled;
        bool enabled, hovered, dragging, focused;
    } cases[] {
        { 0, true, true, true, false, false, false },
        { 1, true, true, true, true, false, false },
        { 2, true, true, true, true, true, false },
        { 3, true, true, true, false, false, true },
        { 1, false, true, false, false, false, false },
        { 2, false, true, false, false, false, false },
        { 3, false, true, false, false, false, true },
        { 2, true, false, false, false, false, false }, // disabled through its parent
        { 7, true, true, true, false, false, false }, // an unknown preview is no preview
    };

    for (const auto& c : cases)
    {
        juce::Component parent;
        juce::Slider slider;
        // The slider is made a child so that disabling the parent alone makes state.enabled false.
        parent.addAndMakeVisible (slider);
        parent.setEnabled (c.parentEnabled);
        slider.setEnabled (c.sliderEnabled);
        if (c.preview != 0)
            slider.getProperties().set ("qmKnobPreviewState", c.preview);

        // previewState is expected to return the raw property value, so an unknown 7 comes back as
        // 7.
        EXPECT_EQ (qm::previewState (slider), c.preview);
        const auto state = qm::KnobState::read (slider, 0.0f, startAngle, endAngle);
        const auto where = "preview " + std::to_string (c.preview) + (c.sliderEnabled ? "" : " disabled")
                           + (c.parentEnabled ? "" : " parent disabled");
        EXPECT_EQ (state.enabled, c.enabled) << where;
        EXPECT_EQ (state.hovered, c.hovered) << where;
        EXPECT_EQ (state.dragging, c.dragging) << where;
        EXPECT_EQ (state.focused, c.focused) << where;
    }
}

TEST (KnobState, ModulationIsReadOnlyWhenADepthIsPresent)
{
    using Props = std::vector<std::pair<const char*, juce::var>>;
    // A modDepth property alone decides hasModulation; without it, modValue and
    // qmReadableModulation are ignored. A depth with no modColour takes 0xff8fb88d. modColour is
    // stored as an int holding the ARGB bits.
    const struct
    {
        const char* name;
        Props properties;
        bool hasModulation, readable;
        float depth, value;
        juce::uint32 colour;
    } cases[] {
        { "none", {}, false, false, 0, 0, 0 },
        { "value and readable without depth", { { "modValue", 0.7 }, { "qmReadableModulation", true } }, false, false, 0, 0, 0 },
        { "depth alone takes the sage colour", { { "modDepth", 0.3 } }, true, false, 0.3f, 0, 0xff8fb88d },
        { "everything", { { "modDepth", -0.25 }, { "modValue", -0.5 }, { "modColour", (int) 0xff112233 }, { "qmReadableModulation", true } }, true, true, -0.25f, -0.5f, 0xff112233 },
    };

    for (const auto& c : cases)
    {
        juce::Slider slider;
        for (const auto& [id, value] : c.properties)
            slider.getProperties().set (id, value);

        const auto state = qm::KnobState::read (slider, 0.0f, startAngle, endAngle);
        EXPECT_EQ (state.hasModulation, c.hasModulation) << c.name;
        EXPECT_EQ (state.readableModulation, c.readable) << c.name;
        EXPECT_FLOAT_EQ (state.modulationDepth, c.depth) << c.name;
        EXPECT_FLOAT_EQ (state.modulationValue, c.value) << c.name;
        // The colour is compared only when modulation is present; without it the test expects
        // nothing of the colour.
        if (c.hasModulation)
        {
            EXPECT_EQ (state.modulationColour.getARGB(), c.colour) << c.name;
        }
    }
}

TEST (KnobState, VaryArcColourAndBypassComeFromTheirProperties)
{
    juce::Slider slider;
    // With no properties, the vary fields read 0, there is no value arc colour and the knob is not
    // bypassed.
    auto plain = qm::KnobState::read (slider, 0.0f, startAngle, endAngle);
    EXPECT_EQ (plain.varyRange, 0.0f);
    EXPECT_EQ (plain.varyLive, 0.0f);
    EXPECT_FALSE (plain.valueArcColour.has_value());
    EXPECT_FALSE (plain.bypassed);

    slider.getProperties().set ("qmVaryRange", 0.25);
    slider.getProperties().set ("qmVaryLive", -0.5);
    // The ARGB bits go in as an int, and the state is expected to give back the same colour.
    slider.getProperties().set ("arcColour", (int) 0xffabcdef);
    slider.getProperties().set ("qmBypassed", true);
    const auto state = qm::KnobState::read (slider, 0.0f, startAngle, endAngle);
    EXPECT_FLOAT_EQ (state.varyRange, 0.25f);
    EXPECT_FLOAT_EQ (state.varyLive, -0.5f);
    ASSERT_TRUE (state.valueArcColour.has_value());
    EXPECT_EQ (state.valueArcColour->getARGB(), 0xffabcdefu);
    EXPECT_TRUE (state.bypassed);
}

// An arc of radius 40 around the centre of a 100 x 100 image, 4 px wide, in white on black.
juce::Image arcImage (float a, float b)
{
    return kittest::render (100, 100, juce::Colours::black, 1.0f, [&] (juce::Graphics& g) {
        qm::strokeArcRange (g, { 50, 50 }, 40, 4, a, b, juce::Colours::white, 1.0f);
    });
}

// Samples the pixel on the stroke's centre line, at radius 40 and the given angle.
int brightnessAt (const juce::Image& image, float angle)
{
    const auto p = qm::pointOnCircle ({ 50, 50 }, 40, angle);
    return kittest::brightness (image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y)));
}

TEST (KnobArcs, ARangeDrawsBetweenItsAnglesInEitherOrderAndNothingWhenTooShort)
{
    // A sweep of 0.0005 radians is expected to leave every pixel black.
    EXPECT_EQ (kittest::countChangedPixels (arcImage (1.0f, 1.0005f), juce::Colours::black), 0);

    // Both orders of the two angles must light the same span: 1.1 and 1.5 inside it are bright,
    // 0.8 and 2.2 outside it stay dark.
    for (const auto& image : { arcImage (2.0f, 1.0f), arcImage (1.0f, 2.0f) })
    {
        EXPECT_GT (brightnessAt (image, 1.5f), 200);
        EXPECT_GT (brightnessAt (image, 1.1f), 200);
        EXPECT_LT (brightnessAt (image, 0.8f), 10);
        EXPECT_LT (brightnessAt (image, 2.2f), 10);
    }
}

TEST (KnobArcs, TheWidthFactorWidensTheStroke)
{
    // Counts lit pixels in column x 50 from y 0 to 29, where the arc around angle 0 crosses the
    // column near y 10. The count is then the stroke's thickness: 4 at factor 1 and 8 at factor 2.
    const auto widthAt = [] (float factor) {
        const auto image = kittest::render (100, 100, juce::Colours::black, 1.0f, [&] (juce::Graphics& g) {
            qm::strokeArcRange (g, { 50, 50 }, 40, 4, -0.5f, 0.5f, juce::Colours::white, factor);
        });
        int lit = 0;
        for (int y = 0; y < 30; ++y)
            lit += kittest::brightness (image.getPixelAt (50, y)) > 127 ? 1 : 0;
        return lit;
    };
    EXPECT_EQ (widthAt (1.0f), 4);
    EXPECT_EQ (widthAt (2.0f), 8);
}
} // namespace
