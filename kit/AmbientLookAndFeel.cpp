/*
 * Supplies the framework's fonts and brighter label and toggle text on top of the kit's
 * look-and-feel. Button and combo box fonts take one of two paths, chosen by fixedScale: a fixed
 * design size times scale, or a size derived from the control's height and clamped to 9..36, with
 * button text shrunk in proportion until it fits 86% of the button's width. Labels inside a slider
 * get a font from their own height. Other labels keep their font, moved onto the embedded face
 * when it names the default sans-serif.
 */
#include "kit/AmbientLookAndFeel.h"

#include "kit/Palette.h"
#include "kit/Typefaces.h"

namespace ambient
{
namespace
{
constexpr float minimumFreeFont = 9.0f, maximumFreeFont = 36.0f;

juce::Font body (float height) { return qm::makeFont (qm::bodyTypeface(), height, juce::Font::plain); }

bool isRotary (juce::Slider::SliderStyle style)
{
    using Style = juce::Slider::SliderStyle;
    return style == Style::Rotary || style == Style::RotaryHorizontalDrag || style == Style::RotaryVerticalDrag
           || style == Style::RotaryHorizontalVerticalDrag;
}

/** A font named after JUCE's default sans-serif face is resolved through the default
    look-and-feel only, which in a host is not ours: give it the embedded face the kit's mapping
    would choose, at the same height, scale and kerning. Other fonts are returned as they are. */
juce::Font withEmbeddedFace (qm::LookAndFeel& lookAndFeel, const juce::Font& font)
{
    if (font.getTypefaceName() != juce::Font::getDefaultSansSerifFontName())
        return font;

    const auto face = lookAndFeel.getTypefaceForFont (font);
    if (face == nullptr)
        return font;

    return juce::Font (face)
        .withHeight (font.getHeight())
        .withHorizontalScale (font.getHorizontalScale())
        .withExtraKerningFactor (font.getExtraKerningFactor());
}
} // namespace

LookAndFeel::LookAndFeel()
{
    const auto brighterText = qm::Palette::colour (7).withAlpha (static_cast<juce::uint8> (0xd9));
    setColour (juce::Label::textColourId, brighterText);
    setColour (juce::ToggleButton::textColourId, brighterText);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    if (fixedScale)
        return body (11.5f * scale);

    // Example: a 40 px high button gives 0.46 × 40 = 18.4, inside the 9..36 clamp.
    const auto size = juce::jlimit (minimumFreeFont, maximumFreeFont, 0.46f * static_cast<float> (buttonHeight));
    const auto room = 0.86f * static_cast<float> (button.getWidth());
    const auto text = button.getButtonText();
    // With no width or no text there is nothing to fit, so the height-derived size stands.
    if (room <= 0.0f || text.isEmpty())
        return body (size);

    const auto width = qm::textWidth (body (size), text);
    if (width <= room)
        return body (size);
    // Shrinks in proportion to the overflow. For example, room 86 (a 100 px button) and text 120
    // wide at 18.4 give 86 × 18.4 / 120 ≈ 13.2, but never below 9.
    return body (juce::jmax (room * size / width, minimumFreeFont));
}

juce::Font LookAndFeel::getPopupMenuFont() { return body (15.0f); }

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    if (fixedScale)
        return body (12.0f * scale);
    return body (juce::jlimit (minimumFreeFont, maximumFreeFont, 0.46f * static_cast<float> (box.getHeight())));
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    const auto h = static_cast<float> (label.getHeight());
    // Rotary sliders get 0.78 of the label's height and other sliders 0.5, clamped to 9..40; a 20
    // px rotary label gets 15.6. A zero-height label falls through to the general case.
    if (const auto* slider = dynamic_cast<const juce::Slider*> (label.getParentComponent()); slider != nullptr && h > 0.0f)
        return body (juce::jlimit (9.0f, 40.0f, h * (isRotary (slider->getSliderStyle()) ? 0.78f : 0.5f)));

    return withEmbeddedFace (*this, label.getFont());
}
} // namespace ambient
