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

constexpr juce::uint32 entry (int index) { return Palette::argb[static_cast<size_t> (index)]; }

constexpr juce::uint32 entryWithAlpha (int index, juce::uint32 alpha)
{
    return (entry (index) & 0x00ffffffu) | (alpha << 24);
}

struct ColourSetting
{
    int id;
    juce::uint32 argb;
};

// Applied after the scheme, in this order; each id occurs once.
const ColourSetting colourTable[] {
    { juce::ResizableWindow::backgroundColourId, windowBackground },
    { juce::DocumentWindow::textColourId, warmWhite },
    { juce::Label::textColourId, entry (68) },
    { juce::Label::backgroundWhenEditingColourId, entry (44) },
    { juce::Label::textWhenEditingColourId, warmWhite },
    { juce::Label::outlineWhenEditingColourId, entry (9) },
    { juce::Slider::rotarySliderFillColourId, entry (9) },
    { juce::Slider::rotarySliderOutlineColourId, entry (69) },
    { juce::Slider::trackColourId, entry (9) },
    { juce::Slider::backgroundColourId, entry (37) },
    { juce::Slider::thumbColourId, entry (44) },
    { juce::Slider::textBoxTextColourId, entry (68) },
    { juce::Slider::textBoxOutlineColourId, transparent },
    { juce::Slider::textBoxBackgroundColourId, transparent },
    { juce::Slider::textBoxHighlightColourId, entryWithAlpha (9, 0x59) },
    { juce::TextButton::buttonColourId, entry (44) },
    { juce::TextButton::buttonOnColourId, entry (9) },
    { juce::TextButton::textColourOffId, entry (7) },
    { juce::TextButton::textColourOnId, entry (45) },
    { juce::ToggleButton::textColourId, entry (68) },
    { juce::ToggleButton::tickColourId, entry (9) },
    { juce::ToggleButton::tickDisabledColourId, entry (70) },
    { juce::ComboBox::backgroundColourId, transparent },
    { juce::ComboBox::outlineColourId, transparent },
    { juce::ComboBox::textColourId, entry (7) },
    { juce::ComboBox::arrowColourId, entry (68) },
    { juce::ComboBox::buttonColourId, entry (44) },
    { juce::PopupMenu::backgroundColourId, entry (25) },
    { juce::PopupMenu::textColourId, entry (7) },
    { juce::PopupMenu::headerTextColourId, entry (14) },
    { juce::PopupMenu::highlightedBackgroundColourId, entry (9) },
    { juce::PopupMenu::highlightedTextColourId, entry (45) },
    { juce::TextEditor::backgroundColourId, entry (44) },
    { juce::TextEditor::textColourId, warmWhite },
    { juce::TextEditor::outlineColourId, entry (32) },
    { juce::TextEditor::focusedOutlineColourId, entry (9) },
    { juce::TextEditor::highlightColourId, entryWithAlpha (9, 0x4c) },
    { juce::CaretComponent::caretColourId, warmWhite },
    { juce::AlertWindow::backgroundColourId, entry (28) },
    { juce::AlertWindow::textColourId, warmWhite },
    { juce::AlertWindow::outlineColourId, entry (32) },
    { juce::TooltipWindow::backgroundColourId, entry (42) },
    { juce::TooltipWindow::textColourId, entry (45) },
    { juce::TooltipWindow::outlineColourId, entry (62) },
    { juce::ScrollBar::thumbColourId, entryWithAlpha (64, 0x99) },
    { juce::ListBox::backgroundColourId, entry (28) },
    { juce::ListBox::outlineColourId, transparent },
    { juce::TabbedButtonBar::tabTextColourId, entry (14) },
    { juce::TabbedButtonBar::frontTextColourId, warmWhite },
    { juce::TabbedComponent::outlineColourId, entry (32) },
    { juce::GroupComponent::outlineColourId, entry (32) },
    { juce::GroupComponent::textColourId, entry (14) },
};

juce::LookAndFeel_V4::ColourScheme kitScheme()
{
    return { windowBackground, panelBackground, 0xff24252b, 0xff2e2f35, warmWhite, entry (9), warmWhite, entry (66), warmWhite };
}
} // namespace

LookAndFeel::LookAndFeel()
{
    // Changing the default face clears JUCE's typeface cache, so nothing drawn earlier with the
    // system sans keeps it.
    setDefaultSansSerifTypeface (bodyTypeface());
    setColourScheme (kitScheme());

    for (const auto& setting : colourTable)
        setColour (setting.id, juce::Colour (setting.argb));
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
    {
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
