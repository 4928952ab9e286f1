// What the kit look-and-feel reads back after construction: its colour scheme, its colour table
// and its mapping of JUCE's default font onto the embedded faces.
#include "kit/AmbientLookAndFeel.h"
#include "kit/LookAndFeel.h"
#include "kit/Typefaces.h"

#include <gtest/gtest.h>

namespace
{
struct ColourCase
{
    const char* name;
    int id;
    juce::uint32 argb;
};

// Shared by two tests: qm::LookAndFeel must return every value exactly as listed, and
// ambient::LookAndFeel must return the same values except for the label text and toggle text ids.
// A row added here is therefore checked against both look-and-feels. Rows whose alpha byte is zero
// expect a fully transparent colour.
const ColourCase kitColours[] {
    { "window background", juce::ResizableWindow::backgroundColourId, 0xff0c0d10 },
    { "document window text", juce::DocumentWindow::textColourId, 0xffefe5d8 },
    { "label text", juce::Label::textColourId, 0xffd0bfa6 },
    { "label editing background", juce::Label::backgroundWhenEditingColourId, 0xff24252b },
    { "label editing text", juce::Label::textWhenEditingColourId, 0xffefe5d8 },
    { "label editing outline", juce::Label::outlineWhenEditingColourId, 0xffc9783f },
    { "rotary fill", juce::Slider::rotarySliderFillColourId, 0xffc9783f },
    { "rotary outline", juce::Slider::rotarySliderOutlineColourId, 0xff2a2b31 },
    { "slider track", juce::Slider::trackColourId, 0xffc9783f },
    { "slider background", juce::Slider::backgroundColourId, 0xff0f1013 },
    { "slider thumb", juce::Slider::thumbColourId, 0xff24252b },
    { "slider text box text", juce::Slider::textBoxTextColourId, 0xffd0bfa6 },
    { "slider text box outline", juce::Slider::textBoxOutlineColourId, 0x00000000 },
    { "slider text box background", juce::Slider::textBoxBackgroundColourId, 0x00000000 },
    { "slider text box highlight", juce::Slider::textBoxHighlightColourId, 0x59c9783f },
    { "button", juce::TextButton::buttonColourId, 0xff24252b },
    { "button on", juce::TextButton::buttonOnColourId, 0xffc9783f },
    { "button text off", juce::TextButton::textColourOffId, 0xfff3e7d8 },
    { "button text on", juce::TextButton::textColourOnId, 0xfff3e7d8 },
    { "toggle text", juce::ToggleButton::textColourId, 0xffd0bfa6 },
    { "toggle tick", juce::ToggleButton::tickColourId, 0xffc9783f },
    { "toggle tick disabled", juce::ToggleButton::tickDisabledColourId, 0xff6d665e },
    { "combo background", juce::ComboBox::backgroundColourId, 0x00000000 },
    { "combo outline", juce::ComboBox::outlineColourId, 0x00000000 },
    { "combo text", juce::ComboBox::textColourId, 0xfff3e7d8 },
    { "combo arrow", juce::ComboBox::arrowColourId, 0xffd0bfa6 },
    { "combo button", juce::ComboBox::buttonColourId, 0xff24252b },
    { "menu background", juce::PopupMenu::backgroundColourId, 0xff18191d },
    { "menu text", juce::PopupMenu::textColourId, 0xfff3e7d8 },
    { "menu header text", juce::PopupMenu::headerTextColourId, 0xffa09689 },
    { "menu highlight", juce::PopupMenu::highlightedBackgroundColourId, 0xffc9783f },
    { "menu highlight text", juce::PopupMenu::highlightedTextColourId, 0xfff3e7d8 },
    { "text editor background", juce::TextEditor::backgroundColourId, 0xff24252b },
    { "text editor text", juce::TextEditor::textColourId, 0xffefe5d8 },
    { "text editor outline", juce::TextEditor::outlineColourId, 0xff2d2e33 },
    { "text editor focused outline", juce::TextEditor::focusedOutlineColourId, 0xffc9783f },
    { "text editor highlight", juce::TextEditor::highlightColourId, 0x4cc9783f },
    { "caret", juce::CaretComponent::caretColourId, 0xffefe5d8 },
    { "alert background", juce::AlertWindow::backgroundColourId, 0xff17181c },
    { "alert text", juce::AlertWindow::textColourId, 0xffefe5d8 },
    { "alert outline", juce::AlertWindow::outlineColourId, 0xff2d2e33 },
    { "tooltip background", juce::TooltipWindow::backgroundColourId, 0xff131418 },
    { "tooltip text", juce::TooltipWindow::textColourId, 0xfff3e7d8 },
    { "tooltip outline", juce::TooltipWindow::outlineColourId, 0xff0b0c0f },
    { "scroll bar thumb", juce::ScrollBar::thumbColourId, 0x996a5d50 },
    { "list background", juce::ListBox::backgroundColourId, 0xff17181c },
    { "list outline", juce::ListBox::outlineColourId, 0x00000000 },
    { "tab text", juce::TabbedButtonBar::tabTextColourId, 0xffa09689 },
    { "front tab text", juce::TabbedButtonBar::frontTextColourId, 0xffefe5d8 },
    { "tabbed outline", juce::TabbedComponent::outlineColourId, 0xff2d2e33 },
    { "group outline", juce::GroupComponent::outlineColourId, 0xff2d2e33 },
    { "group text", juce::GroupComponent::textColourId, 0xffa09689 },
};

// Each listed id must already hold its table value on a freshly built instance, so these colours
// are set during construction.
TEST (KitLookAndFeel, EveryTableColourReadsBackAfterConstruction)
{
    qm::LookAndFeel lnf;
    // Streaming c.name into the expectation names the failing row in the output, because every row
    // is checked by the same line.
    for (const auto& c : kitColours)
        EXPECT_EQ (lnf.findColour (c.id).getARGB(), c.argb) << c.name;
}

// The framework look-and-feel keeps the kit table but swaps the two text ids for one shared
// colour, and starts with fixedScale off.
TEST (KitLookAndFeel, TheFrameworkLookAndFeelBrightensOnlyLabelAndToggleTexts)
{
    ambient::LookAndFeel lnf;
    for (const auto& c : kitColours)
    {
        // Only these two ids may differ; any other id that drifts from the kit table fails here.
        const bool brightened = c.id == juce::Label::textColourId || c.id == juce::ToggleButton::textColourId;
        EXPECT_EQ (lnf.findColour (c.id).getARGB(), brightened ? 0xd9f3e7d8 : c.argb) << c.name;
    }
    // Because fixedScale starts false, framework font sizes in the font tests follow component
    // heights until a test switches it on.
    EXPECT_FALSE (lnf.fixedScale);
}

TEST (KitLookAndFeel, TheColourSchemeIsTheKitsAndIsCurrent)
{
    using Scheme = juce::LookAndFeel_V4::ColourScheme;
    // Scheme slots and their expected ARGB values. Some slots differ from table entries with a
    // similar meaning, such as menuBackground against PopupMenu::backgroundColourId, so the table
    // entries take precedence over what the scheme would give those ids.
    const std::pair<Scheme::UIColour, juce::uint32> expected[] {
        { Scheme::windowBackground, 0xff0c0d10 },
        { Scheme::widgetBackground, 0xff17181c },
        { Scheme::menuBackground, 0xff24252b },
        { Scheme::outline, 0xff2e2f35 },
        { Scheme::defaultText, 0xffefe5d8 },
        { Scheme::defaultFill, 0xffc9783f },
        { Scheme::highlightedText, 0xffefe5d8 },
        { Scheme::highlightedFill, 0xff1d1e23 },
        { Scheme::menuText, 0xffefe5d8 },
    };

    qm::LookAndFeel lnf;
    auto scheme = lnf.getCurrentColourScheme();
    for (const auto& [colour, argb] : expected)
        EXPECT_EQ (scheme.getUIColour (colour).getARGB(), argb) << static_cast<int> (colour);

    // The scheme reaches ids the table leaves alone.
    EXPECT_EQ (lnf.findColour (juce::ListBox::textColourId).getARGB(), 0xffefe5d8u);
}

TEST (KitLookAndFeel, DefaultFontsMapOntoTheEmbeddedArchivoFaces)
{
    // Each embedded face is required up front, because a missing face would make the comparisons
    // below meaningless.
    ASSERT_NE (qm::bodyTypeface(), nullptr);
    ASSERT_NE (qm::mediumTypeface(), nullptr);
    ASSERT_NE (qm::italicTypeface(), nullptr);

    struct Case
    {
        const char* name;
        int style;
        juce::Typeface::Ptr expected;
    };
    // Each font style is paired with the embedded face it must resolve to.
    const Case cases[] {
        { "plain", juce::Font::plain, qm::bodyTypeface() },
        { "bold", juce::Font::bold, qm::mediumTypeface() },
        { "italic", juce::Font::italic, qm::italicTypeface() },
        { "bold italic", juce::Font::bold | juce::Font::italic, qm::italicTypeface() },
    };

    qm::LookAndFeel lnf;
    for (const auto& c : cases)
    {
        // A font built from only a height and a style carries JUCE's default sans-serif name, and
        // that name is what the mapping keys on.
        const juce::Font font (14.0f, c.style);
        // This confirms the precondition, so that a mismatch below is due to the mapping and not
        // to the font name.
        ASSERT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_EQ (lnf.getTypefaceForFont (font), c.expected) << c.name;
    }
}

// Serif and monospaced families must not be redirected to the embedded faces.
TEST (KitLookAndFeel, OtherFamiliesAreLeftToJuce)
{
    qm::LookAndFeel lnf;
    const juce::Font serif (juce::Font::getDefaultSerifFontName(), 14.0f, juce::Font::plain);
    const juce::Font mono (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::bold);

    // The test only requires that the face is none of the three embedded ones; which face JUCE
    // picks is not checked.
    for (const auto& font : { serif, mono })
    {
        const auto face = lnf.getTypefaceForFont (font);
        EXPECT_NE (face, qm::bodyTypeface());
        EXPECT_NE (face, qm::mediumTypeface());
        EXPECT_NE (face, qm::italicTypeface());
    }
}
} // namespace
