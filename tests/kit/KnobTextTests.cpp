/*
 * Checks the knob text helpers: splitValueText splits a value's text into number and unit,
 * valuePillWidth sizes the pill the value sits in, and drawKnobValue and drawKnobText paint the
 * value and caption lines. The painters get a 0..1 slider whose text is always 888, an enabled
 * flag and an optional preview property, and they draw at scale 3 over the knob ground. The tests
 * read the brightest pixel in a region as the colour of the glyph cores or of the pill outline.
 */
#include "KitRendering.h"
#include "KnobPictures.h"

#include "kit/KnobText.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

namespace
{
TEST (KnobValueText, SplitsAtTheLastSpaceAndRoundsPlainNumbersWhenAsked)
{
    // The split is at the last space. A space at index 0 leaves everything in the number. Rounding
    // applies only when the number part parses as a plain number: 12.6 becomes 13, -0.4 becomes 0
    // with no sign, and 2.5 becomes 2; text such as 1 2, 1/4, - and Off stays as written.
    const struct
    {
        const char* text;
        bool wholeNumbers;
        const char *number, *unit;
    } cases[] {
        { "440 Hz", false, "440", "Hz" },
        { "12.5 %", false, "12.5", "%" },
        { "Off", false, "Off", "" },
        { " x", false, " x", "" }, // the only space leads: all number
        { "1 2 3", false, "1 2", "3" },
        { "1 2 3", true, "1 2", "3" }, // a space is not numeric: not rounded
        { "", true, "", "" },
        { "12.6 dB", true, "13", "dB" },
        { "12.6 dB", false, "12.6", "dB" },
        { "-0.4", true, "0", "" },
        { "-3.7 st", true, "-4", "st" },
        { "2.5 s", true, "2", "s" }, // halves to even, as roundToInt
        { "1/4 note", true, "1/4", "note" },
        { "440 Hz", true, "440", "Hz" },
        { "-", true, "-", "" },
        { "Off", true, "Off", "" },
    };
    for (const auto& c : cases)
    {
        const auto parts = qm::splitValueText (c.text, c.wholeNumbers);
        EXPECT_EQ (parts.number, juce::String (c.number)) << '"' << c.text << '"' << (c.wholeNumbers ? " whole" : "");
        EXPECT_EQ (parts.unit, juce::String (c.unit)) << '"' << c.text << '"' << (c.wholeNumbers ? " whole" : "");
    }
}

TEST (KnobValuePill, IsFortyFourUnitsUnlessItsContentNeedsMore)
{
    const struct
    {
        // Content arrives in scaled units, while the standard width 44 and the margin 18 scale. So
        // content 30 gives 30 + 18 = 48, and at scale 2 content 60 gives 60 + 36 = 96. The area
        // less 2 caps the content-driven width (area 50 turns 58 into 48), and the area itself
        // caps the standard one (area 40 gives 40).
        float area, content, scale, width;
    } cases[] {
        { 112, 10, 1, 44 }, // narrow content: the standard pill
        { 112, 25.9f, 1, 44 },
        { 112, 26, 1, 44 }, // 26 + 18 = 44: content width plus margin
        { 112, 30, 1, 48 },
        { 50, 40, 1, 48 }, // never wider than the area less 2 units
        { 40, 10, 1, 40 }, // the area limits the standard pill too
        { 224, 52, 2, 88 },
        { 224, 60, 2, 96 },
        { 224, 20, 2, 88 },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (qm::valuePillWidth (c.area, c.content, c.scale), c.width)
            << "area " << c.area << " content " << c.content << " scale " << c.scale;
}

// The brightest pixel inside a region: the colour of the core of the glyphs drawn there.
juce::Colour brightestIn (const juce::Image& image, juce::Rectangle<int> region)
{
    // Starting from the ground, a region with nothing brighter than the ground returns the ground
    // itself.
    juce::Colour best = kittest::knobGround;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (kittest::brightness (image.getPixelAt (x, y)) > kittest::brightness (best))
                best = image.getPixelAt (x, y);
    return best;
}

struct TextCase
{
    const char* name;
    double value; // on a 0..1 slider
    bool enabled;
    int preview;
    juce::uint32 expected;
};

void expectColour (juce::Colour actual, juce::Colour expected, const char* name)
{
    // Each channel is allowed within 14; alpha is ignored.
    EXPECT_NEAR (actual.getRed(), expected.getRed(), 14) << name;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 14) << name;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 14) << name;
}

juce::Image paintLine (const TextCase& c, bool valueLine)
{
    juce::Slider slider;
    slider.setRange (0.0, 1.0);
    slider.setValue (c.value, juce::dontSendNotification);
    slider.setEnabled (c.enabled);
    // Every case shows the same text, 888, so only the state changes what is drawn.
    slider.textFromValueFunction = [] (double) { return juce::String ("888"); };
    if (c.preview != 0)
        slider.getProperties().set ("qmKnobPreviewState", c.preview);

    // Scale 3: glyph stems wide enough for their cores to reach the full colour.
    return kittest::render (336, 60, kittest::knobGround, 1.0f, [&] (juce::Graphics& g) {
        // The rectangles are the large class's value and caption heights times the scale: 17 x 3 =
        // 51 and 14 x 3 = 42.
        if (valueLine)
            qm::drawKnobValue (g, { 0, 5, 336, 51 }, 3.0f, slider, "888", false);
        else
            qm::drawKnobText (g, { 0, 5, 336, 42 }, 3.0f, slider, "Decay", false);
    });
}

TEST (KnobValueLine, TheNumberColourFollowsMinimumDragAndDisabledStates)
{
    // At the minimum the number dims to 0xffa09689 unless a drag preview turns it copper. Hover
    // leaves the resting colour, and disabled wins over any preview.
    const TextCase cases[] {
        { "resting", 0.5, true, 0, 0xfff3e7d8 },
        { "at the minimum", 0.0, true, 0, 0xffa09689 },
        { "hovered", 0.5, true, 1, 0xfff3e7d8 },
        { "dragged", 0.5, true, 2, 0xffb0602c },
        { "dragged at the minimum", 0.0, true, 2, 0xffb0602c },
        { "disabled", 0.5, false, 0, 0xff6d665e },
        { "disabled under a drag preview", 0.5, false, 2, 0xff6d665e },
    };
    for (const auto& c : cases)
    {
        const auto image = paintLine (c, true);
        // The number is centred: x 140..196 brackets x 168, the middle of the 336-wide line.
        expectColour (brightestIn (image, { 140, 12, 56, 36 }), juce::Colour (c.expected), c.name);
    }
}

TEST (KnobValueLine, ThePillOutlineShowsHoverAndDrag)
{
    const struct
    {
        int preview;
        bool enabled;
        juce::uint32 outline;
    } cases[] {
        { 0, true, 0xff2d2e33 },
        { 1, true, 0xff6a5d50 },
        { 2, true, 0xffc9783f },
        { 2, false, 0xff2d2e33 },
    };
    for (const auto& c : cases)
    {
        const TextCase text { "outline", 0.5, c.enabled, c.preview, 0 };
        const auto image = paintLine (text, true);
        // The pill is 132 wide (44 x 3) and centred: its left edge at x 102, mid height.
        const auto edge = brightestIn (image, { 101, 28, 3, 4 });
        const auto expected = juce::Colour (c.outline);
        EXPECT_NEAR (edge.getRed(), expected.getRed(), 40) << c.preview << (c.enabled ? "" : " disabled");
        EXPECT_NEAR (edge.getBlue(), expected.getBlue(), 40) << c.preview << (c.enabled ? "" : " disabled");
    }
}

TEST (KnobCaptionLine, ShowsTheNameUntilHoveredThenTheValue)
{
    const auto dimCaption = kittest::knobGround.interpolatedWith (qm::Palette::colour (68), 0.8f);
    // Under either preview the caption shows the value. A disabled knob's caption keeps the
    // hovered colour, unlike the value line, and at the minimum the dim value colour wins over the
    // drag.
    const TextCase cases[] {
        { "name", 0.5, true, 0, dimCaption.getARGB() },
        { "name, disabled", 0.5, false, 0, 0xff6d665e },
        { "value while hovered", 0.5, true, 1, 0xffebd9c3 },
        { "value while dragged", 0.5, true, 2, 0xffb0602c },
        { "value at the minimum, even dragged", 0.0, true, 2, 0xffa09689 },
        { "value on a disabled knob keeps its colours", 0.5, false, 1, 0xffebd9c3 },
    };
    for (const auto& c : cases)
        expectColour (brightestIn (paintLine (c, false), { 0, 0, 336, 60 }), juce::Colour (c.expected), c.name);
}

TEST (KnobCaptionLine, TheValueReplacesTheNameUnderAPreview)
{
    // The value is drawn in place of the name, not beside it.
    const TextCase name { "name", 0.5, true, 0, 0 }, value { "value", 0.5, true, 1, 0 };
    const auto nameImage = paintLine (name, false), valueImage = paintLine (value, false);
    // The name image must have some ink; the value image must then differ from it in more than 100
    // pixels.
    EXPECT_NE (kittest::countChangedPixels (nameImage, kittest::knobGround), 0);
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 336; ++x)
            differing += nameImage.getPixelAt (x, y) != valueImage.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 100);
}
} // namespace
