/*
 * Builds the kit's look-and-feel. The constructor sets the default sans-serif face, applies a
 * LookAndFeel_V4 colour scheme, then writes each id in colourTable over it. For those ids the
 * table's value is what widgets find. getTypefaceForFont sends fonts of the default sans-serif
 * family to the embedded faces by style, and everything else to JUCE's lookup.
 */
#include "kit/LookAndFeel.h"

#include "kit/Palette.h"
#include "kit/Typefaces.h"

namespace qm
{
namespace
{
constexpr juce::uint32 windowBackground = 0xff0c0d10;
constexpr juce::uint32 panelBackground = 0xff17181c;
constexpr juce::uint32 warmWhite = 0xffefe5d8; // text of windows, editors and alert boxes
constexpr juce::uint32 transparent = 0x00000000;

// Reads one raw ARGB word from the palette table, so the colour table below can be plain constant
// data.
constexpr juce::uint32 argbEntry (int index) { return Palette::argb[static_cast<size_t> (index)]; }

constexpr juce::uint32 entryWithAlpha (int index, juce::uint32 alpha)
{
    // Keeps the RGB bits and replaces the alpha byte; 0x59 gives about 35% opacity.
    return (argbEntry (index) & 0x00ffffffu) | (alpha << 24);
}

// One colour id with its ARGB value, applied with setColour.
struct ColourSetting
{
    int id;
    juce::uint32 argb;
};

// Applied after the scheme, in this order; each id occurs once.
const ColourSetting colourTable[] {
    { juce::ResizableWindow::backgroundColourId, windowBackground },
    { juce::DocumentWindow::textColourId, warmWhite },
    { juce::Label::textColourId, argbEntry (68) },
    { juce::Label::backgroundWhenEditingColourId, argbEntry (44) },
    { juce::Label::textWhenEditingColourId, warmWhite },
    { juce::Label::outlineWhenEditingColourId, argbEntry (9) },
    { juce::Slider::rotarySliderFillColourId, argbEntry (9) },
    { juce::Slider::rotarySliderOutlineColourId, argbEntry (69) },
    { juce::Slider::trackColourId, argbEntry (9) },
    { juce::Slider::backgroundColourId, argbEntry (37) },
    { juce::Slider::thumbColourId, argbEntry (44) },
    { juce::Slider::textBoxTextColourId, argbEntry (68) },
    { juce::Slider::textBoxOutlineColourId, transparent },
    { juce::Slider::textBoxBackgroundColourId, transparent },
    { juce::Slider::textBoxHighlightColourId, entryWithAlpha (9, 0x59) },
    { juce::TextButton::buttonColourId, argbEntry (44) },
    { juce::TextButton::buttonOnColourId, argbEntry (9) },
    { juce::TextButton::textColourOffId, argbEntry (7) },
    { juce::TextButton::textColourOnId, argbEntry (45) },
    { juce::ToggleButton::textColourId, argbEntry (68) },
    { juce::ToggleButton::tickColourId, argbEntry (9) },
    { juce::ToggleButton::tickDisabledColourId, argbEntry (70) },
    { juce::ComboBox::backgroundColourId, transparent },
    { juce::ComboBox::outlineColourId, transparent },
    { juce::ComboBox::textColourId, argbEntry (7) },
    { juce::ComboBox::arrowColourId, argbEntry (68) },
    { juce::ComboBox::buttonColourId, argbEntry (44) },
    { juce::PopupMenu::backgroundColourId, argbEntry (25) },
    { juce::PopupMenu::textColourId, argbEntry (7) },
    { juce::PopupMenu::headerTextColourId, argbEntry (14) },
    { juce::PopupMenu::highlightedBackgroundColourId, argbEntry (9) },
    { juce::PopupMenu::highlightedTextColourId, argbEntry (45) },
    { juce::TextEditor::backgroundColourId, argbEntry (44) },
    { juce::TextEditor::textColourId, warmWhite },
    { juce::TextEditor::outlineColourId, argbEntry (32) },
    { juce::TextEditor::focusedOutlineColourId, argbEntry (9) },
    { juce::TextEditor::highlightColourId, entryWithAlpha (9, 0x4c) },
    { juce::CaretComponent::caretColourId, warmWhite },
    { juce::AlertWindow::backgroundColourId, argbEntry (28) },
    { juce::AlertWindow::textColourId, warmWhite },
    { juce::AlertWindow::outlineColourId, argbEntry (32) },
    { juce::TooltipWindow::backgroundColourId, argbEntry (42) },
    { juce::TooltipWindow::textColourId, argbEntry (45) },
    { juce::TooltipWindow::outlineColourId, argbEntry (62) },
    { juce::ScrollBar::thumbColourId, entryWithAlpha (64, 0x99) },
    { juce::ListBox::backgroundColourId, argbEntry (28) },
    { juce::ListBox::outlineColourId, transparent },
    { juce::TabbedButtonBar::tabTextColourId, argbEntry (14) },
    { juce::TabbedButtonBar::frontTextColourId, warmWhite },
    { juce::TabbedComponent::outlineColourId, argbEntry (32) },
    { juce::GroupComponent::outlineColourId, argbEntry (32) },
    { juce::GroupComponent::textColourId, argbEntry (14) },
};

juce::LookAndFeel_V4::ColourScheme kitScheme()
{
    // Nine values in ColourScheme's order: window background, widget background, menu background,
    // outline, default text, default fill, highlighted text, highlighted fill, menu text.
    return { windowBackground, panelBackground, 0xff24252b, 0xff2e2f35, warmWhite, argbEntry (9), warmWhite, argbEntry (66), warmWhite };
}
} // namespace

LookAndFeel::LookAndFeel()
{
    // Changing the default face clears JUCE's typeface cache, so nothing drawn earlier with the
    // system sans keeps it.
    setDefaultSansSerifTypeface (bodyTypeface());
    // setColourScheme resets every colour from the scheme, so the table has to be applied after it
    // or its entries would be lost.
    setColourScheme (kitScheme());

    for (const auto& setting : colourTable)
        setColour (setting.id, juce::Colour (setting.argb));
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Fonts are matched by family name only. A font that is both bold and italic gets the italic
    // face, because italic is checked first.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
    {
        // When a face pointer is null the code falls through to the next check, ending at JUCE's
        // own lookup.
        if (font.isItalic())
            if (auto face = italicTypeface())
                return face;

        if (font.isBold())
            if (auto face = mediumTypeface())
                return face;

        if (auto face = bodyTypeface())
            return face;
    }

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}
} // namespace qm
