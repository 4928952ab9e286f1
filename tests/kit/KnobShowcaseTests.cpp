// Knobs of the three size classes in every look, bound to the instrument, at device scales 1 and
// 2: written to knob-showcase-1x.png and -2x.png in the working directory for a reviewer.
#include "ComponentRendering.h"
#include "KitRendering.h"

#include "engine/QuillaneProcessor.h"
#include "kit/Backdrop.h"
#include "kit/Knob.h"
#include "kit/LookAndFeel.h"
#include "kit/Painters.h"
#include "kit/Palette.h"
#include "kit/Typefaces.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

namespace
{
// The picture is 1000 x 336 units. Each of the eight columns is 112 wide, the large cell width,
// and the first starts 96 in to leave room for the class heading: 96 + 8 x 112 = 992.
constexpr int showcaseWidth = 1000, showcaseHeight = 336, pitch = 112, firstColumn = 96;
// Tops of the large, medium and small rows, each the one above plus its cell height plus 8: 16 +
// 104 + 8 = 128 and 128 + 90 + 8 = 226. The panels drawn 4 above and 4 below each row therefore do
// not overlap.
constexpr int rowTops[] { 16, 128, 226 };
const char* const classNames[] { "LARGE", "MEDIUM", "SMALL" };

struct KnobLook
{
    const char* label;
    const char* parameterId;
    float value; // plain
    // A varyRange above zero gives the knob a vary range. A non-zero preview goes into the
    // qmKnobPreviewState property, 1 for the Hovered column and 2 for the Dragged one.
    float varyRange = 0.0f;
    bool enabled = true;
    int preview = 0;
};

// One column per entry, in this order. The test below reaches the large Hovered and Dragged knobs
// as knobs[6] and knobs[7], so reordering the entries breaks it.
const KnobLook knobLooks[] {
    { "Minimum", "position", 0.0f },
    { "Centre", "bright", 50.0f },
    { "Maximum", "sympathy", 100.0f },
    { "Bipolar", "tune", 5.0f },
    { "Vary", "color", 60.0f, 0.2f },
    { "Disabled", "noise", 40.0f, 0.1f, false },
    { "Hovered", "zeph", 40.0f, 0.0f, true, 1 },
    { "Dragged", "air", 70.0f, 0.0f, true, 2 },
};

struct KnobShowcase : juce::Component
{
    KnobShowcase()
    {
        // The look-and-feel is set on the showcase and not on each knob, so the knobs pick it up
        // as children. The destructor clears it only after the knobs are gone.
        setLookAndFeel (&lookAndFeel);
        setSize (showcaseWidth, showcaseHeight);

        for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
        {
            const auto m = qm::knobMetrics (sizeClass);
            for (int column = 0; column < 8; ++column)
            {
                const auto& look = knobLooks[column];
                // Knobs are appended class by class, eight per class, so a knob's index is
                // sizeClass x 8 + column.
                auto& knob = *knobs.emplace_back (std::make_unique<ambient::Knob> (processor, look.parameterId, look.label));
                knob.metrics = m;
                knob.label.setVisible (false);
                knob.slider.getProperties().set ("qmKnobRole", sizeClass);
                knob.slider.setValue (look.value, juce::sendNotificationSync);
                if (look.varyRange > 0.0f)
                {
                    knob.slider.setVaryRange (look.varyRange);
                    // Gives the parameter's vary slot a shown draw of 0.6, then runs the slider's
                    // timer callback directly, so the still picture shows the vary state without
                    // waiting for the timer.
                    processor.getVary().shownDraw[(size_t) processor.getVary().indexOfParameter (look.parameterId)] = 0.6f;
                    knob.slider.timerCallback();
                }
                if (look.preview != 0)
                    knob.slider.getProperties().set ("qmKnobPreviewState", look.preview);
                knob.setEnabled (look.enabled);

                // Centres the cell in its 112-wide column. For the small class (cell 64) this is
                // 96 + column x 112 + 24.
                const auto x = firstColumn + column * pitch + (pitch - (int) m.cellWidth) / 2;
                knob.setBounds (x, rowTops[sizeClass], (int) m.cellWidth, (int) m.cellHeight);
                addAndMakeVisible (knob);
            }
        }
    }

    // Knobs are destroyed before the look-and-feel pointer is cleared, and both happen before the
    // lookAndFeel member itself goes.
    ~KnobShowcase() override
    {
        knobs.clear();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (qm::Palette::colour (3));
        // The backdrop is made at the snapshot's physical pixel size, 2000 x 672 at scale 2, and
        // drawn into the logical bounds. It is drawn only when backdropImage gives a valid image.
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto backdrop = qm::backdropImage (juce::roundToInt (showcaseWidth * scale), juce::roundToInt (showcaseHeight * scale));
        if (backdrop.isValid())
            g.drawImage (backdrop, getLocalBounds().toFloat());

        for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
        {
            const auto m = qm::knobMetrics (sizeClass);
            // A class's panel starts 4 above its row and ends 4 below its cell: for the large
            // class, y 12 and height 112.
            const juce::Rectangle<float> panel (8, (float) rowTops[sizeClass] - 4, showcaseWidth - 16, m.cellHeight + 8);
            qm::drawPanel (g, panel, 1.0f);
            g.setColour (qm::sectionColour (sizeClass));
            g.setFont (qm::headingFont (13));
            g.drawText (classNames[sizeClass], panel.withWidth ((float) firstColumn - 8).withTrimmedLeft (14), juce::Justification::centredLeft, false);
        }
    }

    quillane::QuillaneProcessor processor;
    qm::LookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<ambient::Knob>> knobs;
};

TEST (KnobShowcase, PaintsEveryKnobLookAtScalesOneAndTwoAndWritesPictures)
{
    KnobShowcase showcase;

    for (const auto scale : { 1.0f, 2.0f })
    {
        // The snapshot is taken at the given scale. The width check guards the pixel coordinates
        // below, which multiply logical positions by the scale.
        const auto picture = showcase.createComponentSnapshot (showcase.getLocalBounds(), true, scale);
        ASSERT_EQ (picture.getWidth(), juce::roundToInt (showcaseWidth * scale));

        // Across the middle of its value line the dragged large knob's pill shows copper (its
        // outline and number), the hovered one's none.
        const auto copperAcross = [&] (const ambient::Knob& knob) {
            const auto m = qm::knobMetrics (0);
            // The middle of the large value line, before scaling and rounding. For a large knob at
            // y 16 this is 16 + 84 + 8.5 = 108.5.
            const auto y = juce::roundToInt ((knob.getY() + m.valueY + m.valueHeight / 2) * scale);
            for (int x = juce::roundToInt (knob.getX() * scale); x < juce::roundToInt (knob.getRight() * scale); ++x)
                if (const auto c = picture.getPixelAt (x, y); c.getRed() > 150 && c.getRed() > c.getBlue() + 80)
                    return true;
            return false;
        };
        EXPECT_TRUE (copperAcross (*showcase.knobs[7])) << scale;
        EXPECT_FALSE (copperAcross (*showcase.knobs[6])) << scale;

        // Writes knob-showcase-1x.png, then knob-showcase-2x.png.
        const auto name = juce::String ("knob-showcase-") + juce::String (juce::roundToInt (scale)) + "x.png";
        ASSERT_TRUE (pictures::write (picture, name));
    }
}
} // namespace
