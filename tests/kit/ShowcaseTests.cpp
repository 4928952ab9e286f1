// Draws the kit's painters the way an editor does, over the backdrop, and writes the picture to
// kit-showcase.png in the working directory, so a reviewer can see them together.
#include "KitRendering.h"

#include "kit/Backdrop.h"
#include "kit/Painters.h"
#include "kit/Palette.h"
#include "kit/Typefaces.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

namespace
{
juce::Image paintShowcase (float scale)
{
    constexpr int width = 760, height = 420;
    const auto backdrop = qm::backdropImage (juce::roundToInt (width * scale), juce::roundToInt (height * scale));

    return kittest::render (width, height, qm::Palette::colour (3), scale, [&] (juce::Graphics& g) {
        if (backdrop.isValid())
            g.drawImage (backdrop, juce::Rectangle<float> (0, 0, width, height));

        // Header: wordmark on the left, a title on the right.
        qm::drawWordmark (g, { 24, 18, 300, 22 }, qm::Palette::colour (45), juce::Justification::centredLeft);
        g.setColour (qm::Palette::colour (45));
        g.setFont (qm::titleFont (18));
        g.drawText ("ZEPH", juce::Rectangle<float> (560, 16, 176, 26), juce::Justification::centredRight, false);

        // A section panel with its title and pill-shaped column headers.
        const juce::Rectangle<float> panel { 24, 64, 340, 200 };
        qm::drawPanel (g, panel, 1.0f);
        g.setColour (qm::Palette::colour (23));
        g.setFont (qm::headingFont (16));
        g.drawText ("STRINGS", panel.withHeight (34).withTrimmedLeft (16), juce::Justification::centredLeft, false);

        const char* columns[] { "TONE", "BODY", "SPACE" };
        for (int i = 0; i < 3; ++i)
            qm::drawPill (g, { panel.getX() + 16 + (float) i * 106, panel.getY() + 44, 96, 22 }, 11, qm::sectionColour (i), i != 1, columns[i], qm::headingFont (12), 1.0f);

        g.setColour (qm::Palette::colour (68));
        g.setFont (qm::makeFont (qm::bodyTypeface(), 13, 0));
        g.drawText ("Position, length and decay", juce::Rectangle<float> (40, 138, 300, 18), juce::Justification::centredLeft, false);
        g.setFont (qm::makeFont (qm::italicTypeface(), 13, 0));
        g.drawText ("the sample is the wind, your notes are the strings", juce::Rectangle<float> (40, 158, 320, 18), juce::Justification::centredLeft, false);
        g.setFont (qm::monoFont (13, true));
        g.setColour (qm::Palette::colour (7));
        g.drawText ("0.42 s   -3.0 dB   440 Hz", juce::Rectangle<float> (40, 182, 300, 18), juce::Justification::centredLeft, false);
        g.setFont (qm::monoFont (13, false));
        g.setColour (qm::Palette::colour (14));
        g.drawText ("12 voices  6 sympathetic", juce::Rectangle<float> (40, 204, 300, 18), juce::Justification::centredLeft, false);
        g.setFont (qm::brandFont (13, 2));
        g.drawText ("Sora Medium, brand text", juce::Rectangle<float> (40, 226, 300, 18), juce::Justification::centredLeft, false);

        // A live view's well with a trace in it.
        const juce::Rectangle<float> well { 392, 64, 344, 200 };
        qm::drawInset (g, well, 1.0f);
        juce::Path trace;
        for (int i = 0; i <= 160; ++i)
        {
            const auto x = well.getX() + 12 + (float) i * (well.getWidth() - 24) / 160.0f;
            const auto y = well.getCentreY() + 42.0f * std::sin ((float) i * 0.11f) * std::exp (-(float) i / 120.0f);
            i == 0 ? trace.startNewSubPath (x, y) : trace.lineTo (x, y);
        }
        g.setColour (qm::sectionColour (1).withAlpha (0.9f));
        g.strokePath (trace, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        // A lower strip: the brand mark alone, large, in the accent, and a row of section pills.
        const juce::Rectangle<float> strip { 24, 290, 712, 106 };
        qm::drawPanel (g, strip, 1.0f);
        qm::drawWindMark (g, { strip.getX() + 24, strip.getY() + 22, 160, 62 }, qm::Palette::colour (6));
        const char* sections[] { "WIND", "AIR", "SWELL", "COLOUR" };
        for (int i = 0; i < 4; ++i)
            qm::drawPill (g, { strip.getX() + 210 + (float) i * 124, strip.getY() + 40, 112, 26 }, 13, qm::sectionColour (i + 3), i % 2 == 0, sections[i], qm::headingFont (13), 1.0f);
    });
}

TEST (KitShowcase, PaintsEveryPainterOverTheBackdropAndWritesAPicture)
{
    const auto picture = paintShowcase (2.0f);
    ASSERT_EQ (picture.getWidth(), 1520);

    // The backdrop shows through where nothing else is drawn: not the plain editor colour.
    EXPECT_NE (picture.getPixelAt (760, 800), qm::Palette::colour (3));

    ASSERT_TRUE (pictures::write (picture, "kit-showcase.png"));
}
} // namespace
