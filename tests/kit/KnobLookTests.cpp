// Rotary sliders drawn by the kit's look-and-feel as knobs.
#include "ComponentRendering.h"
#include "KitRendering.h"
#include "KnobPictures.h"

#include "kit/LookAndFeel.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// The bounding box of everything drawn, for a slider given the area (x, y, w, h) of a 140 x 100
// image. The focus preview puts a ring on the edge of the knob square, so the box is the square.
juce::Rectangle<int> drawnBox (juce::Rectangle<int> area, std::optional<int> role)
{
    qm::LookAndFeel lookAndFeel;
    juce::Slider slider;
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5);
    slider.getProperties().set ("qmKnobPreviewState", 3);
    if (role)
        slider.getProperties().set ("qmKnobRole", *role);

    const auto image = kittest::render (140, 100, kittest::knobGround, 1.0f, [&] (juce::Graphics& g) {
        lookAndFeel.drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0.5f, 1.2f * kittest::pi, 2.8f * kittest::pi, slider);
    });

    int left = 1000, top = 1000, right = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != kittest::knobGround)
            {
                left = std::min (left, x);
                top = std::min (top, y);
                right = std::max (right, x + 1);
                bottom = std::max (bottom, y + 1);
            }
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}

TEST (KnobLook, ARotarySliderIsAKnobInItsCentredSquareOrWhereItsRolePutsIt)
{
    const struct
    {
        const char* name;
        juce::Rectangle<int> area;
        std::optional<int> role;
        juce::Rectangle<int> drawn;
    } cases[] {
        { "no role: the centred square", { 10, 20, 100, 60 }, {}, { 30, 20, 60, 60 } },
        { "no role, tall area", { 10, 5, 40, 90 }, {}, { 10, 30, 40, 40 } },
        { "an unknown role is no role", { 10, 20, 100, 60 }, 3, { 30, 20, 60, 60 } },
        { "a negative role is no role", { 10, 20, 100, 60 }, -2, { 30, 20, 60, 60 } },
        { "under 8 px: nothing", { 10, 20, 6, 30 }, {}, {} },
        { "with a role small areas still draw", { 10, 20, 6, 30 }, 2, { 10, 32, 6, 6 } },
        { "with a role the knob fills its area's square", { 10, 20, 100, 60 }, 1, { 30, 20, 60, 60 } },
    };
    // Within a pixel: the drop shadows under body and pointer may reach just below the square.
    for (const auto& c : cases)
    {
        const auto box = drawnBox (c.area, c.role);
        EXPECT_EQ (box.isEmpty(), c.drawn.isEmpty()) << c.name;
        EXPECT_NEAR (box.getX(), c.drawn.getX(), 1) << c.name;
        EXPECT_NEAR (box.getY(), c.drawn.getY(), 1) << c.name;
        EXPECT_NEAR (box.getRight(), c.drawn.getRight(), 1) << c.name;
        EXPECT_NEAR (box.getBottom(), c.drawn.getBottom(), 1) << c.name;
    }
}

TEST (KnobLook, TheRoleSetsTheSizeClassOfTheArc)
{
    const auto arcAt = [] (std::optional<int> role) {
        qm::LookAndFeel lookAndFeel;
        juce::Slider slider;
        slider.setRange (0.0, 1.0);
        slider.setValue (0.8);
        if (role)
            slider.getProperties().set ("qmKnobRole", *role);
        const auto image = kittest::render (120, 120, kittest::knobGround, 1.0f, [&] (juce::Graphics& g) {
            lookAndFeel.drawRotarySlider (g, 0, 0, 120, 120, 0.8f, 1.2f * kittest::pi, 2.8f * kittest::pi, slider);
        });
        // A point of the track a third of the way round, radius 25.2 units of 2 px.
        const auto angle = 1.2f * kittest::pi + 1.6f * kittest::pi / 3.0f;
        return image.getPixelAt (juce::roundToInt (60 + 50.4f * std::sin (angle)), juce::roundToInt (60 - 50.4f * std::cos (angle)));
    };
    const auto large = arcAt ({}), small = arcAt (2);
    EXPECT_TRUE (kittest::near (large, qm::Palette::colour (53), 24));
    EXPECT_FALSE (kittest::near (small, qm::Palette::colour (53), 24));
    EXPECT_GT (small.getBlue(), large.getBlue() + 20); // the paler class colour 0xffc6a57a
}
} // namespace
