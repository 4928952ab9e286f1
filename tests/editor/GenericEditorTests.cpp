// The generic editor as a host opens it: one control per parameter in parameter order, the grid's
// size and limits for processors of several sizes, control positions at two scales, and pictures
// of the instrument's generic editor for a reviewer.
#include "editor/GenericEditor.h"

#include "EditorTestSupport.h"
#include "kit/ComponentRendering.h"
#include "kit/KitRendering.h"

#include "editor/HeaderArrangement.h"
#include "engine/QuillaneProcessor.h"
#include "kit/Knob.h"
#include "kit/ParamButton.h"
#include "kit/ParamChoice.h"
#include "kit/Typefaces.h"
#include "support/Pictures.h"

using namespace editortest;
using R = juce::Rectangle<int>;

namespace
{
using kittest::brightness;
using kittest::snapshot;

std::unique_ptr<ambient::GenericEditor> openEditor (ambient::BaseProcessor& processor)
{
    // The processor base's own editor, also for an instrument that opens one of its own.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.ambient::BaseProcessor::createEditor());
    auto* generic = dynamic_cast<ambient::GenericEditor*> (editor.get());
    if (generic == nullptr)
        return nullptr;
    editor.release();
    return std::unique_ptr<ambient::GenericEditor> (generic);
}

const char* kindOf (const juce::Component& c)
{
    if (dynamic_cast<const ambient::ParamChoice*> (&c) != nullptr)
        return "choice";
    if (dynamic_cast<const ambient::ParamButton*> (&c) != nullptr)
        return "button";
    if (dynamic_cast<const ambient::Knob*> (&c) != nullptr)
        return "knob";
    return "other";
}

/** Pixels of a region brighter than a level. */
int brightPixels (const juce::Image& image, R region, int level)
{
    int count = 0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (brightness (image.getPixelAt (x, y)) > level)
                ++count;
    return count;
}

float meanBrightness (const juce::Image& image, R region)
{
    double sum = 0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            sum += brightness (image.getPixelAt (x, y));
    return (float) (sum / (region.getWidth() * region.getHeight()));
}
} // namespace

TEST (GenericEditor, TheInstrumentOpensTwoChoicesAndNineteenKnobsInParameterOrder)
{
    quillane::QuillaneProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);

    juce::StringArray shown;
    for (const auto& control : editor->getControls())
    {
        EXPECT_EQ (control->getParentComponent(), editor.get());
        EXPECT_TRUE (control->isVisible());
        shown.add (juce::String (kindOf (*control)) + ":" + control->getProperties()["qmHelpName"].toString());
    }

    juce::StringArray expected;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            expected.add (juce::String (dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr ? "choice" : "knob") + ":" + ranged->getName (32));
    ASSERT_EQ (expected.size(), 21);
    EXPECT_EQ (shown.joinIntoString (" "), expected.joinIntoString (" "));
    EXPECT_TRUE (shown[0].startsWith ("choice:Body"));
    EXPECT_TRUE (shown[1].startsWith ("choice:Course"));

    EXPECT_EQ (editor->getColumnCount(), 6);
    EXPECT_EQ (editor->getRowCount(), 4);
    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 590);
    EXPECT_FALSE (editor->isLayoutMode());
    EXPECT_TRUE (editor->getSectionDice().getButtons().empty());
}

TEST (GenericEditor, GridAndLimitsFollowTheNumberOfParameters)
{
    struct Case
    {
        int floats, choices, switches;
        int columns, rows, width, height, minWidth, minHeight, maxWidth, maxHeight;
    };

    const Case cases[] {
        { 0, 0, 0, 1, 0, 900, 102, 540, 61, 2250, 255 },
        { 1, 0, 0, 1, 1, 900, 224, 540, 134, 2250, 560 },
        { 2, 1, 1, 4, 1, 900, 224, 540, 134, 2250, 560 },
        { 3, 1, 1, 4, 2, 900, 346, 540, 207, 2250, 865 },
        { 7, 1, 1, 5, 2, 900, 346, 540, 207, 2250, 865 },
        { 8, 2, 1, 6, 2, 900, 346, 540, 207, 2250, 865 },
        { 16, 3, 2, 6, 4, 900, 590, 540, 354, 2250, 1475 },
    };

    for (const auto& c : cases)
    {
        const int n = c.floats + c.choices + c.switches;
        SCOPED_TRACE (n);
        FixtureProcessor processor { c.floats, c.choices, c.switches };
        auto editor = openEditor (processor);
        ASSERT_NE (editor, nullptr);

        EXPECT_EQ ((int) editor->getControls().size(), n);
        EXPECT_EQ (editor->getColumnCount(), c.columns);
        EXPECT_EQ (editor->getRowCount(), c.rows);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);

        auto* constrainer = editor->getConstrainer();
        ASSERT_NE (constrainer, nullptr);
        EXPECT_EQ (constrainer->getMinimumWidth(), c.minWidth);
        EXPECT_EQ (constrainer->getMinimumHeight(), c.minHeight);
        EXPECT_EQ (constrainer->getMaximumWidth(), c.maxWidth);
        EXPECT_EQ (constrainer->getMaximumHeight(), c.maxHeight);
        EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), (double) c.width / c.height);
        EXPECT_TRUE (editor->isResizable());

        // Choices first, then switches, then knobs: the fixture's parameter order.
        for (int i = 0; i < n; ++i)
            EXPECT_STREQ (kindOf (*editor->getControls()[(size_t) i]), i < c.choices ? "choice" : i < c.choices + c.switches ? "button"
                                                                                                                             : "knob")
                << i;
    }
}

TEST (GenericEditor, ControlsSitInTheirCellsAtScaleOneAndOneAndAHalf)
{
    FixtureProcessor processor { 16, 3, 2 }; // 21 controls in 6 columns, like the instrument
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    const auto& controls = editor->getControls();

    struct Case
    {
        int width, height;
        size_t index;
        R bounds;
    };

    const Case cases[] {
        { 900, 590, 0, { 143, 86, 94, 54 } }, // a choice, 54 high at the middle of its cell
        { 900, 590, 3, { 455, 98, 94, 30 } }, // a button, 30 high
        { 900, 590, 5, { 663, 57, 94, 112 } }, // a knob fills its cell
        { 900, 590, 20, { 351, 423, 94, 112 } }, // row 3, column 2
        { 1350, 885, 0, { 214, 129, 142, 81 } },
        { 1350, 885, 3, { 682, 147, 142, 45 } },
        { 1350, 885, 5, { 994, 85, 142, 169 } },
        { 1350, 885, 20, { 526, 634, 142, 169 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " #" + juce::String ((int) c.index));
        editor->setSize (c.width, c.height);
        EXPECT_EQ (controls[c.index]->getBounds(), c.bounds);
    }
}

TEST (GenericEditor, RefusesFileDrops)
{
    FixtureProcessor processor { 2 };
    auto editor = openEditor (processor);
    const auto wav = juce::File::createTempFile (".wav");
    wav.replaceWithText ("RIFF");
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ wav.getFullPathName() }));
    wav.deleteFile();
}

TEST (GenericEditor, PicturesAtDesignSizeAndScaleTwo)
{
    quillane::QuillaneProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);

    for (const int scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        editor->setSize (900 * scale, 590 * scale);
        runMessageLoop();
        const auto image = snapshot (*editor);
        ASSERT_EQ (image.getWidth(), 900 * scale);
        EXPECT_TRUE (pictures::write (image, scale == 1 ? "generic-editor.png" : "generic-editor-2x.png"));

        const auto at = [scale] (int x, int y, int w, int h) { return R (x * scale, y * scale, w * scale, h * scale); };

        // The header band is darker than the content just below it.
        EXPECT_LT (meanBrightness (image, at (300, 2, 300, 30)), meanBrightness (image, at (300, 40, 300, 10)));
        // Cream text: the title at the left and the wordmark at the right of the header.
        EXPECT_GT (brightPixels (image, at (10, 6, 60, 24), 150), 20 * scale * scale);
        EXPECT_GT (brightPixels (image, at (760, 6, 140, 24), 130), 20 * scale * scale);
        // The help bar's badge: a filled circle of 0xffa29684 around (21, h - 13), left of its "i".
        const auto badge = image.getPixelAt (17 * scale, (590 - 13) * scale);
        EXPECT_NEAR (badge.getRed(), 0xa2, 40);
        EXPECT_NEAR (badge.getGreen(), 0x96, 40);
        EXPECT_NEAR (badge.getBlue(), 0x84, 40);
    }
}

TEST (GenericEditor, TheSubtitleShowsAtEveryWidthBetweenTheLimits)
{
    // The design is 900 units wide, so the subtitle (from 900 units on) belongs at every width
    // from the minimum of 540 up; the widths hold some where width / scale is not 900 in float.
    quillane::QuillaneProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getDesignWidth(), 900);

    for (const int w : { 540, 541, 543, 900, 1234 })
    {
        SCOPED_TRACE (w);
        editor->setSize (w, juce::roundToInt (w * 590.0 / 900.0));
        const float s = editor->getScale();
        const auto image = snapshot (*editor);

        // Where the header paints the subtitle: after the title and a divider, text 10 units high
        // in 0xffa29684 on the dark header band.
        const float band = 36.0f * s;
        const float title = qm::textWidth (ambient::headerTitleFont (juce::jmin (band / 2.0f, 17.0f * s)), "ZEPH");
        const float x = 14.0f * s + title + 14.0f * s;
        const float width = qm::textWidth (ambient::headerSubtitleFont (10.0f * s), "ROZIVOD OVID");
        const R subtitle (juce::roundToInt (x), juce::roundToInt (band / 2.0f - 5.0f * s), juce::roundToInt (width), juce::roundToInt (10.0f * s));

        EXPECT_GT (brightPixels (image, subtitle, 70), juce::roundToInt (30.0f * s * s)) << "subtitle missing in " << subtitle.toString();
    }
}
