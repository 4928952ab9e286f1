// The fonts the two look-and-feels give buttons, toggles, boxes, menus, labels and alerts.
#include "kit/AmbientLookAndFeel.h"
#include "kit/LookAndFeel.h"
#include "kit/Typefaces.h"

#include <gtest/gtest.h>

namespace
{
/** A text button of a size, with a text, drawn through a look-and-feel. */
struct SizedButton
{
    // The look-and-feel is attached before sizing, so the button is measured through it from the
    // start.
    SizedButton (juce::LookAndFeel& lnf, int w, int h, const juce::String& text) : button (text)
    {
        button.setLookAndFeel (&lnf);
        button.setSize (w, h);
    }
    // Detaches before the button dies, so the look-and-feel is not left referenced by a destroyed
    // component.
    ~SizedButton() { button.setLookAndFeel (nullptr); }

    // The button's current height is passed as the height argument; the shrink test shows the
    // look-and-feel also reads the button's width and text.
    juce::Font font() { return button.getLookAndFeel().getTextButtonFont (button, button.getHeight()); }

    juce::TextButton button;
};

// One button case: a name for failure messages, the button's size and text, and the expected font
// height.
struct FontCase
{
    const char* name;
    int w, h;
    const char* text;
    float expected;
};

TEST (KitFonts, TextButtonFontFollowsTheButtonHeight)
{
    // The kit height is 0.52 × button height, clamped to [9, 13]: 30 gives 15.6, capped to 13; 14
    // gives 7.28, raised to 9; 20 gives 10.4; 24 gives 12.48. The empty text on a 10-wide button
    // is not shrunk for width.
    const FontCase cases[] {
        { "30 high: 15.6 capped", 200, 30, "Ok", 13.0f },
        { "14 high: 7.28 raised", 200, 14, "Ok", 9.0f },
        { "20 high", 200, 20, "Ok", 10.4f },
        { "empty text", 10, 24, "", 12.48f },
    };

    qm::LookAndFeel lnf;
    for (const auto& c : cases)
    {
        SizedButton b (lnf, c.w, c.h, c.text);
        const auto font = b.font();
        EXPECT_FLOAT_EQ (font.getHeight(), c.expected) << c.name;
        EXPECT_EQ (font.getTypefacePtr(), qm::bodyTypeface()) << c.name;
    }
}

// Text too wide for its button lowers the font height until the text fits, but the height never
// drops below a floor that each look-and-feel sets for itself.
TEST (KitFonts, TooWideButtonTextShrinksToFitButNotBelowTheFloor)
{
    const juce::String text ("Randomise everything");
    struct Case
    {
        const char* name;
        juce::LookAndFeel* lnf;
        float floor;
    };
    qm::LookAndFeel kit;
    ambient::LookAndFeel framework;

    // The floor is 8 for the kit and 9 for the framework; the rest of the check is identical for
    // both.
    for (const auto& c : { Case { "kit", &kit, 8.0f }, Case { "framework", &framework, 9.0f } })
    {
        // Wide enough that the shrunk size stays above the floor: the text then fills 86 % of it.
        SizedButton fits (*c.lnf, 110, 24, text);
        const auto shrunk = fits.font();
        EXPECT_GT (shrunk.getHeight(), c.floor) << c.name;
        // The height must be below the unshrunk 0.52 × 24 = 12.48, which proves the width check
        // took effect.
        EXPECT_LT (shrunk.getHeight(), 0.52f * 24.0f) << c.name;
        // The target width is 0.86 × 110 = 94.6 px, with 1.5 px of tolerance.
        EXPECT_NEAR (qm::textWidth (shrunk, text), 0.86f * 110.0f, 1.5f) << c.name;

        // At 30 px wide this text cannot fit at any height above the floor, so the height sits
        // exactly on it.
        SizedButton narrow (*c.lnf, 30, 24, text);
        EXPECT_FLOAT_EQ (narrow.font().getHeight(), c.floor) << c.name;
    }
}

TEST (KitFonts, FrameworkButtonFontsFollowHeightOrTheFixedScale)
{
    struct Case
    {
        const char* name;
        bool fixedScale;
        float scale;
        int w, h;
        const char* text;
        float expected;
    };
    // Free sizing uses 0.46 × height, clamped to [9, 36]: 22 gives 10.12, 100 gives 46 → 36, and
    // 10 gives 4.6 → 9, while a zero width changes nothing. Fixed sizing uses 11.5 × scale
    // whatever the size or text, with no floor: 0.6 gives 6.9 and 2.5 gives 28.75.
    const Case cases[] {
        { "free, 22 high", false, 1.0f, 300, 22, "Random", 10.12f },
        { "free, 100 high: capped", false, 1.0f, 400, 100, "Ok", 36.0f },
        { "free, 10 high: raised", false, 1.0f, 100, 10, "Ok", 9.0f },
        { "free, no width", false, 1.0f, 0, 22, "Random", 10.12f },
        { "fixed 0.6: below the free minimum", true, 0.6f, 60, 22, "Random", 6.9f },
        { "fixed 2.5: whatever the height", true, 2.5f, 20, 10, "A far too long text", 28.75f },
        { "fixed 1", true, 1.0f, 60, 100, "Ok", 11.5f },
    };

    for (const auto& c : cases)
    {
        // A new instance per case keeps one case's fixedScale and scale from carrying into the
        // next.
        ambient::LookAndFeel lnf;
        lnf.fixedScale = c.fixedScale;
        lnf.scale = c.scale;
        SizedButton b (lnf, c.w, c.h, c.text);
        const auto font = b.font();
        EXPECT_NEAR (font.getHeight(), c.expected, 1.0e-4f) << c.name;
        EXPECT_EQ (font.getTypefacePtr(), qm::bodyTypeface()) << c.name;
    }
}

TEST (KitFonts, ToggleWidthFitsItsTextAndKeepsPositionAndHeight)
{
    qm::LookAndFeel lnf;
    // The expected width is measured in the body face at 12.5, plain.
    const auto reference = qm::makeFont (qm::bodyTypeface(), 12.5f, juce::Font::plain);

    // The empty text is included, so its expected width is the 36 px allowance alone.
    for (const juce::String text : { "", "Hold", "Sympathetic strings" })
    {
        juce::ToggleButton toggle (text);
        toggle.setBounds (10, 5, 300, 22);
        lnf.changeToggleButtonWidthToFitText (toggle);
        // Resetting the width to 300 before comparing checks that only the width changed; position
        // and height must stay.
        EXPECT_EQ (toggle.getBounds().withWidth (300), juce::Rectangle<int> (10, 5, 300, 22)) << text;
        // The width must equal the text's width in the reference font plus 36 px, within 1 px.
        EXPECT_NEAR (toggle.getWidth(), reference.getStringWidthFloat (text) + 36.0f, 1.0f) << text;
    }
}

// One combo box case gives expected heights for both look-and-feels at the same box height.
struct BoxCase
{
    const char* name;
    bool fixedScale;
    float scale;
    int h;
    float kit, framework;
};

TEST (KitFonts, ComboBoxFontsByLookAndFeel)
{
    // The kit uses 0.52 × h in [9, 13] and ignores the scale, so 24 gives 12.48 in both of those
    // rows. The framework's free sizing uses 0.46 × h in [9, 36], so 24 gives 11.04. Its fixed
    // sizing uses 12 × scale: 0.6 gives 7.2 and 2.5 gives 30 despite the 10 px height.
    const BoxCase cases[] {
        { "24 high", false, 1.0f, 24, 12.48f, 11.04f },
        { "100 high: capped", false, 1.0f, 100, 13.0f, 36.0f },
        { "10 high: raised", false, 1.0f, 10, 9.0f, 9.0f },
        { "fixed 0.6", true, 0.6f, 24, 12.48f, 7.2f },
        { "fixed 2.5", true, 2.5f, 10, 9.0f, 30.0f },
    };

    for (const auto& c : cases)
    {
        qm::LookAndFeel kit;
        ambient::LookAndFeel framework;
        framework.fixedScale = c.fixedScale;
        framework.scale = c.scale;
        juce::ComboBox box;
        box.setSize (120, c.h);
        EXPECT_NEAR (kit.getComboBoxFont (box).getHeight(), c.kit, 1.0e-4f) << c.name;
        EXPECT_NEAR (framework.getComboBoxFont (box).getHeight(), c.framework, 1.0e-4f) << c.name;
        // The face is checked only for the framework look-and-feel; the kit's combo face is not
        // asserted here.
        EXPECT_EQ (framework.getComboBoxFont (box).getTypefacePtr(), qm::bodyTypeface()) << c.name;
    }
}

TEST (KitFonts, MenuAndAlertFonts)
{
    qm::LookAndFeel kit;
    ambient::LookAndFeel framework;
    // Fixed scaling is switched on so that a menu font following the scale would show up as a
    // height other than 15.
    framework.fixedScale = true;
    framework.scale = 2.0f; // menus do not follow the scale

    struct Case
    {
        const char* name;
        juce::Font font;
        float height;
        juce::Typeface::Ptr face;
    };
    // The fonts are read once, at construction of the case list, so later changes to either
    // look-and-feel would not be seen. The alert title is the only case that uses the medium face.
    const Case cases[] {
        { "kit menu", kit.getPopupMenuFont(), 13.5f, qm::bodyTypeface() },
        { "framework menu", framework.getPopupMenuFont(), 15.0f, qm::bodyTypeface() },
        { "alert title", kit.getAlertWindowTitleFont(), 15.0f, qm::mediumTypeface() },
        { "alert message", kit.getAlertWindowMessageFont(), 12.5f, qm::bodyTypeface() },
        { "alert", kit.getAlertWindowFont(), 12.5f, qm::bodyTypeface() },
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.name;
        EXPECT_EQ (c.font.getTypefacePtr(), c.face) << c.name;
    }
}

/** A slider with a text box of a height, its text box made by the look-and-feel. */
struct SliderWithBox
{
    SliderWithBox (juce::LookAndFeel& lnf, juce::Slider::SliderStyle style, int boxHeight)
    {
        slider.setLookAndFeel (&lnf);
        slider.setSliderStyle (style);
        // The text box is placed below the slider at 80 px wide, with the requested height.
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, boxHeight);
        // A bar's text box covers the whole bar.
        const bool bar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
        // Other styles get 160 px of height, enough for the text box to keep its requested height.
        slider.setSize (100, bar ? boxHeight : 160);
    }
    ~SliderWithBox() { slider.setLookAndFeel (nullptr); }

    // Returns the slider's first Label child, which is its text box; a slider without one throws,
    // and the exception fails the calling test.
    juce::Label& textBox()
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;
        throw std::runtime_error ("slider without text box");
    }

    juce::Slider slider;
};

TEST (KitFonts, FrameworkSliderTextBoxesFollowTheirHeightByStyle)
{
    using Style = juce::Slider::SliderStyle;
    struct Case
    {
        const char* name;
        Style style;
        int h;
        float expected;
    };
    // Rotary styles use 0.78 × h, capped at 40: 20 gives 15.6 and 60 gives 46.8 → 40. Linear and
    // bar styles use 0.5 × h with a floor of 9: 20 gives 10 and 12 gives 6 → 9.
    const Case cases[] {
        { "rotary, 20 high", Style::Rotary, 20, 15.6f },
        { "rotary drag, 20 high", Style::RotaryVerticalDrag, 20, 15.6f },
        { "rotary, 60 high: capped", Style::RotaryHorizontalVerticalDrag, 60, 40.0f },
        { "linear, 20 high", Style::LinearHorizontal, 20, 10.0f },
        { "bar, 20 high", Style::LinearBar, 20, 10.0f },
        { "linear, 12 high: raised", Style::LinearVertical, 12, 9.0f },
    };

    for (const auto& c : cases)
    {
        ambient::LookAndFeel lnf;
        SliderWithBox s (lnf, c.style, c.h);
        auto& box = s.textBox();
        // The expected heights assume the box really has the requested height, so a wrong height
        // stops the case before its font is checked.
        ASSERT_EQ (box.getHeight(), c.h) << c.name;
        const auto font = lnf.getLabelFont (box);
        EXPECT_NEAR (font.getHeight(), c.expected, 1.0e-4f) << c.name;
        EXPECT_EQ (font.getTypefacePtr(), qm::bodyTypeface()) << c.name;
    }
}

TEST (KitFonts, LabelsThatAreNotTextBoxesKeepTheirFont)
{
    ambient::LookAndFeel lnf;

    // A zero-height text box keeps the mono font its slider gave it.
    SliderWithBox s (lnf, juce::Slider::Rotary, 20);
    auto& box = s.textBox();
    // With zero height the label no longer counts as a text box to be resized.
    box.setSize (80, 0);
    EXPECT_EQ (lnf.getLabelFont (box).getTypefacePtr(), qm::monoTypeface());
    EXPECT_FLOAT_EQ (lnf.getLabelFont (box).getHeight(), 12.5f);

    // A standalone label with its own mono font must get that font back unchanged, compared here
    // by typeface name and height.
    juce::Label label;
    label.setSize (100, 20);
    label.setFont (qm::monoFont (17.0f, true));
    EXPECT_EQ (lnf.getLabelFont (label).getTypefaceName(), label.getFont().getTypefaceName());
    EXPECT_FLOAT_EQ (lnf.getLabelFont (label).getHeight(), 17.0f);

    // A label with JUCE's default font keeps its height, scale and kerning, in the face the
    // kit's mapping gives it (the default font would be resolved outside this look-and-feel).
    struct Case
    {
        const char* name;
        int style;
        juce::Typeface::Ptr face;
    };
    for (const auto& c : { Case { "plain", juce::Font::plain, qm::bodyTypeface() },
                           Case { "bold", juce::Font::bold, qm::mediumTypeface() },
                           Case { "italic", juce::Font::italic, qm::italicTypeface() } })
    {
        // Horizontal scale and extra kerning are set so the test can show that they survive the
        // swap to the embedded face.
        label.setFont (juce::Font (19.0f, c.style).withHorizontalScale (0.8f).withExtraKerningFactor (0.1f));
        const auto font = lnf.getLabelFont (label);
        EXPECT_FLOAT_EQ (font.getHeight(), 19.0f) << c.name;
        EXPECT_FLOAT_EQ (font.getHorizontalScale(), 0.8f) << c.name;
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.1f) << c.name;
        EXPECT_EQ (font.getTypefacePtr(), c.face) << c.name;
    }
}

// The kit ignores a label's own face, whether default, mono or title, and keeps only its height.
TEST (KitFonts, KitLabelsGetArchivoAtTheirOwnFontHeight)
{
    qm::LookAndFeel lnf;
    juce::Label label;
    // These three starting fonts differ in family, style and height, and each must come back in
    // the body face at its own height.
    for (const auto& own : { juce::Font (17.0f, juce::Font::bold), qm::monoFont (11.0f, false), qm::titleFont (22.0f) })
    {
        label.setFont (own);
        const auto font = lnf.getLabelFont (label);
        EXPECT_FLOAT_EQ (font.getHeight(), own.getHeight());
        EXPECT_EQ (font.getTypefacePtr(), qm::bodyTypeface());
    }
}
} // namespace
