/*
 * Paints a knob body into a new transparent square ARGB image. Every radius is a fraction of the
 * requested side, so the picture is the same at any size. It uses its own Graphics on its own
 * image.
 */
#include "kit/KnobBodyArt.h"

#include "kit/Palette.h"

namespace qm
{
juce::Image renderKnobBody (int size)
{
    // Zero or negative sizes still give a valid 1 px image.
    const auto side = std::max (size, 1);
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);

    const auto n = static_cast<float> (side);
    const auto c = n / 2.0f;
    const auto R = 0.375f * n;
    // At side 60: c = 30, R = 22.5 and C = 20.7.
    const auto C = 0.92f * R;
    const auto circle = [c] (float radius, float dx = 0.0f, float dy = 0.0f) {
        return juce::Rectangle<float> (c + dx - radius, c + dy - radius, 2.0f * radius, 2.0f * radius);
    };

    // Shadow discs, largest and lowest first; each adds its faint colour to the ones under it.
    g.setColour (juce::Colour (0x122a1c12u));
    // The discs are drawn from the largest and lowest first. k = 4 is radius 1.14R lowered 0.28R;
    // k = 1 is 1.035R lowered 0.07R.
    for (int k = 4; k >= 1; --k)
        g.fillEllipse (circle (R + 0.035f * R * static_cast<float> (k), 0.0f, 0.07f * R * static_cast<float> (k)));

    g.setGradientFill ({ Palette::colour (31), c, c - R, Palette::colour (57), c, c + R, false });
    g.fillEllipse (circle (R));

    g.setGradientFill ({ juce::Colours::white.withAlpha (static_cast<juce::uint8> (71)), c, c - R, juce::Colours::white.withAlpha (static_cast<juce::uint8> (0)), c, c, false });
    // A top rim highlight that fades to nothing by the centre's height.
    g.drawEllipse (circle (R).reduced (0.03f * R), 0.05f * R);

    g.setColour (juce::Colours::black.withAlpha (static_cast<juce::uint8> (56)));
    g.fillEllipse (circle (C + 0.025f * R, 0.0f, 0.03f * R));

    juce::ColourGradient cap { Palette::colour (21), c - 0.35f * C, c - 0.45f * C, Palette::colour (39), c + 0.6f * C, c + 0.9f * C, true };
    cap.addColour (0.55, Palette::colour (18));
    g.setGradientFill (cap);
    g.fillEllipse (circle (C));

    g.setColour (juce::Colour (0x8c8e7e71u));
    // The cap outline is at least 1 px wide, however small the side.
    g.drawEllipse (circle (C).reduced (0.008f * R), std::max (0.016f * R, 1.0f));

    return image;
}
} // namespace qm
