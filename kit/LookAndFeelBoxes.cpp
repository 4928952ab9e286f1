// The kit look-and-feel's alert and menu fonts, pop-up menus, combo boxes, labels and linear
// sliders.
#include "kit/KitColours.h"
#include "kit/LookAndFeel.h"
#include "kit/LookAndFeelShared.h"
#include "kit/OnDark.h"
#include "kit/Palette.h"
#include "kit/Typefaces.h"

namespace qm
{
namespace
{
// Halves the alpha of disabled text and fills; combo boxes use disabledFactor instead.
constexpr float disabledTextFactor = 0.5f;

juce::Font body (float height) { return makeFont (bodyTypeface(), height, juce::Font::plain); }

// Any label whose parent is a slider is treated as that slider's text box.
bool isSliderTextBox (const juce::Label& label)
{
    return dynamic_cast<const juce::Slider*> (label.getParentComponent()) != nullptr;
}

juce::Rectangle<int> textArea (const juce::Label& label)
{
    return label.getBorderSize().subtractedFrom (label.getLocalBounds());
}

/** The slider's own track colour when it sets one, else `fallback`. */
juce::Colour trackColour (const juce::Slider& slider, juce::Colour fallback)
{
    return slider.isColourSpecified (juce::Slider::trackColourId) ? slider.findColour (juce::Slider::trackColourId)
                                                                  : fallback;
}

// Rounds each edge on its own rather than position and size. With x at 10.4 and right at 20.6 this
// gives 10..21, where rounding x and a width of 10.2 would give 10..20.
juce::Rectangle<float> roundedEdges (juce::Rectangle<float> r)
{
    return juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (r.getX()), juce::roundToInt (r.getY()), juce::roundToInt (r.getRight()), juce::roundToInt (r.getBottom()))
        .toFloat();
}

void drawBarSlider (juce::Graphics& g, juce::Rectangle<float> bounds, float sliderPos, bool vertical, juce::Slider& slider)
{
    constexpr float corner = 4.0f;
    const bool dark = isOnDark (&slider);

    // Controls on a dark band get a different background entry and outline.
    g.setColour (dark ? entry (36) : entry (37));
    g.fillRoundedRectangle (bounds, corner);

    const auto X = bounds.getX(), Y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // A vertical bar fills from sliderPos down to the bottom; a horizontal one from the left edge
    // to sliderPos. Both are clamped so the size is never negative.
    const auto value = vertical ? juce::Rectangle<float> (X, sliderPos, w, juce::jmax (Y + h - sliderPos, 0.0f))
                                : juce::Rectangle<float> (juce::jmin (X, sliderPos), Y, juce::jmax (sliderPos - X, 0.0f), h);
    {
        // The value is a clip over the whole bar, so the fill keeps the bar's rounded ends.
        juce::Graphics::ScopedSaveState saved (g);
        // The clip is snapped to whole pixels, so the fill's cut edge is sharp.
        g.reduceClipRegion (roundedEdges (value).toNearestInt());
        // Without a slider track colour, the fill is a palette entry at alpha 0x8c; a disabled
        // slider halves that again.
        g.setColour (alphaTimes (trackColour (slider, entry (9).withAlpha (static_cast<juce::uint8> (0x8c))),
                                 slider.isEnabled() ? 1.0f : disabledTextFactor));
        g.fillRoundedRectangle (bounds, corner);
    }

    g.setColour (dark ? juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x4c)) : entry (32));
    // Inset by half a pixel so the 1 px outline falls on whole pixels; the clamps keep a tiny bar
    // from having a negative size.
    g.drawRoundedRectangle (X + 0.5f, Y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), corner, 1.0f);
}
} // namespace

juce::Font LookAndFeel::getAlertWindowTitleFont() { return makeFont (mediumTypeface(), 15.0f, juce::Font::bold); }
juce::Font LookAndFeel::getAlertWindowMessageFont() { return body (12.5f); }
juce::Font LookAndFeel::getAlertWindowFont() { return body (12.5f); }

void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (entry (32));
    g.drawRect (0, 0, width, height, 1);
}

juce::Font LookAndFeel::getPopupMenuFont() { return body (13.5f); }

void LookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    // JUCE's own layout of the header, with the medium face picked directly.
    g.setFont (makeFont (mediumTypeface(), getPopupMenuFont().getHeight(), juce::Font::bold));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    // Indented 12 px, 16 px narrower than the area, in the top 80% of its height, bottom-left
    // aligned on one line.
    g.drawFittedText (sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16, static_cast<int> (static_cast<float> (area.getHeight()) * 0.8f), juce::Justification::bottomLeft, 1);
}

// JUCE's button rectangle is ignored; the arrow is placed from the box's own width and height.
void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool down, int, int, int, int, juce::ComboBox& box)
{
    const auto w = static_cast<float> (width), h = static_cast<float> (height);
    // Corner radius is 0.3 x height, at most 5: 20 px gives 5, 12 px gives 3.6.
    const auto r = juce::jmin (0.3f * h, 5.0f);
    const auto a = box.isEnabled() ? 1.0f : disabledFactor;
    // Counts the mouse over child components, such as the box's own label, as over the box.
    const bool over = box.isMouseOver (true);
    const bool dark = isOnDark (&box);

    if (dark)
    {
        g.setColour (alphaTimes (entry (36).brighter (down ? 0.1f : (over ? 0.06f : 0.0f)), a));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, r);
    }
    else
    {
        const auto W = juce::jmax (w - 1.0f, 0.0f);
        // The body is two pixels shorter than the box: one for the half-pixel inset and one for
        // the shadow drawn a pixel below it.
        const auto B = juce::jmax (juce::jmax (h - 1.0f, 0.0f) - 1.0f, 0.0f);

        g.setColour (entry (35).withAlpha (0.32f * a));
        // The translucent shadow sits one pixel lower than the body filled next.
        g.fillRoundedRectangle (0.5f, 1.5f, W, B, r);

        g.setGradientFill (verticalGradient (alphaTimes (down ? entry (30) : entry (8), a), 0.5f, alphaTimes (down ? entry (65) : entry (17), a), B + 0.5f));
        g.fillRoundedRectangle (0.5f, 0.5f, W, B, r);

        g.setColour (alphaTimes (over ? entry (64).withAlpha (static_cast<juce::uint8> (0xb2)) : entry (0), a));
        g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (W - 1.0f, 0.0f), juce::jmax (B - 1.0f, 0.0f), r, 1.0f);
    }

    // The arrow only appears when the box is at least 2.4 times as wide as it is tall.
    // positionComboBoxText uses the same test to reserve room for it, so the two must stay in
    // step.
    if (w >= 2.4f * h)
    {
        const auto s = juce::jmin (0.3f * h, 8.0f);
        const auto ax = w - s - 6.0f, cy = h / 2.0f;
        juce::Path arrow;
        // A chevron about 0.84 x s wide, centred at x = ax and on the box's vertical centre.
        arrow.startNewSubPath (ax - 0.42f * s, cy - 0.2f * s);
        arrow.lineTo (ax, cy + 0.22f * s);
        arrow.lineTo (ax + 0.42f * s, cy - 0.2f * s);
        g.setColour (alphaTimes (dark ? entry (45) : entry (68), a));
        g.strokePath (arrow, juce::PathStrokeType (1.25f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (box.hasKeyboardFocus (true))
    {
        g.setColour (entry (9));
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), r, 1.2f);
    }
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // 0.52 x height clamped to 9..13: a 20 px box gets 10.4, a 30 px box gets 13.
    return body (juce::jlimit (9.0f, 13.0f, 0.52f * static_cast<float> (box.getHeight())));
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto w = box.getWidth(), h = box.getHeight();
    // Room reserved for the arrow: 20 for a 20 px box, 16 for a 14 px box, none when there is no
    // arrow.
    const auto zone = static_cast<float> (w) >= 2.4f * static_cast<float> (h) ? juce::jmin (h + 2, 20) : 0; // arrow room
    // A side margin of a tenth of the width, at most 8.
    const auto m = juce::jmin (w / 10, 8);

    // Centred text is centred over the whole box, not only over what the arrow leaves.
    const bool centred = label.getJustificationType().testFlags (juce::Justification::horizontallyCentred);
    // Example with width 100 and height 20: zone 20, margin 8. A centred label spans 18..82,
    // centred on 50.
    label.setBounds (m + (centred ? zone / 2 : 0), 0, w - 2 * m - zone, h);

    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, isOnDark (&box) ? entry (45) : entry (7));

    // A zero border makes the label's text area equal the bounds set above.
    if (label.getBorderSize() != juce::BorderSize<int> (0))
        label.setBorderSize (juce::BorderSize<int> (0));
}

void LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto textAlpha = label.isEnabled() ? 1.0f : disabledTextFactor;
    const auto area = textArea (label);

    // A slider's text box that is not being edited is drawn in the mono face at the label font's
    // height.
    if (isSliderTextBox (label) && ! label.isBeingEdited())
    {
        const auto font = makeFont (monoTypeface(), getLabelFont (label).getHeight(), juce::Font::plain);
        g.setColour (alphaTimes (label.findColour (juce::Label::textColourId), textAlpha));
        g.setFont (font);
        // Allows as many lines as fit in the text area's height, at least one.
        g.drawFittedText (label.getText(), area, label.getJustificationType(), juce::jmax (1, static_cast<int> (static_cast<float> (area.getHeight()) / font.getHeight())), label.getMinimumHorizontalScale());
        return;
    }

    // A label on a dark band gets a light palette colour on one line, unless it sets its own text
    // colour.
    if (isOnDark (&label) && ! label.isBeingEdited() && ! label.isColourSpecified (juce::Label::textColourId))
    {
        g.setColour (alphaTimes (entry (45), textAlpha));
        g.setFont (getLabelFont (label));
        g.drawFittedText (label.getText(), area, label.getJustificationType(), 1, label.getMinimumHorizontalScale());
        return;
    }

    juce::LookAndFeel_V4::drawLabel (g, label);
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    // Keeps the label font's height but replaces its face with the body face, so bold and italic
    // are dropped.
    return body (label.getFont().getHeight());
}

void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    using Style = juce::Slider::SliderStyle;
    // Two- and three-value sliders keep JUCE's own drawing.
    if (style == Style::TwoValueHorizontal || style == Style::TwoValueVertical || style == Style::ThreeValueHorizontal
        || style == Style::ThreeValueVertical)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto X = static_cast<float> (x), Y = static_cast<float> (y);
    const auto w = static_cast<float> (width), h = static_cast<float> (height);

    if (style == Style::LinearBar || style == Style::LinearBarVertical)
    {
        drawBarSlider (g, { X, Y, w, h }, sliderPos, style == Style::LinearBarVertical, slider);
        return;
    }

    // Every style that reaches this point other than LinearVertical is drawn horizontally.
    const bool horizontal = style != Style::LinearVertical;
    // A 4 px track centred across the slider's thickness.
    const auto track = horizontal ? juce::Rectangle<float> (X, Y + h / 2.0f - 2.0f, w, 4.0f)
                                  : juce::Rectangle<float> (X + w / 2.0f - 2.0f, Y, 4.0f, h);
    g.setColour (entry (69));
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (entry (60).withAlpha (static_cast<juce::uint8> (0x40)));
    g.drawRoundedRectangle (track, 2.0f, 0.75f);

    const auto& properties = slider.getProperties();
    // The "bipolar" property decides when it is set. Otherwise a range that crosses zero counts:
    // -12..12 is bipolar, 0..1 is not.
    const bool bipolar = properties.contains ("bipolar")
                             ? static_cast<bool> (properties["bipolar"])
                             : (slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0);

    // Bipolar sliders fill from the value 0; others from the left end, or up from the bottom.
    float start = horizontal ? X : Y + h;
    if (bipolar)
    {
        // For a linear range of -12..12, p is 0.5, so the fill starts at the middle.
        const auto p = static_cast<float> (slider.valueToProportionOfLength (0.0));
        start = horizontal ? X + p * w : Y + h - p * h;
    }

    // The fill runs from whichever of start and thumb is smaller, so it can extend on either side
    // of zero.
    const auto from = juce::jmin (start, sliderPos), length = std::abs (sliderPos - start);
    const auto fill = horizontal ? juce::Rectangle<float> (from, Y + h / 2.0f - 2.0f, length, 4.0f)
                                 : juce::Rectangle<float> (X + w / 2.0f - 2.0f, from, 4.0f, length);
    g.setColour (alphaTimes (trackColour (slider, entry (9)), slider.isEnabled() ? 1.0f : disabledTextFactor));
    g.fillRoundedRectangle (fill, 2.0f);

    juce::Rectangle<float> thumb;
    if (horizontal)
    {
        const auto th = juce::jmin (h, 16.0f);
        // The thumb is 9 px along the track and up to 16 px across it, centred on sliderPos.
        thumb = { sliderPos - 4.5f, Y + h / 2.0f - th / 2.0f, 9.0f, th };
    }
    else
    {
        const auto tw = juce::jmin (w, 16.0f);
        thumb = { X + w / 2.0f - tw / 2.0f, sliderPos - 4.5f, tw, 9.0f };
    }

    g.setColour (entry (35).withAlpha (static_cast<juce::uint8> (0xb4)));
    // A shadow one pixel below the thumb, drawn before the thumb itself.
    g.fillRoundedRectangle (thumb.translated (0.0f, 1.0f), 3.0f);
    g.setGradientFill (verticalGradient (entry (21), thumb.getY(), entry (39), thumb.getBottom()));
    g.fillRoundedRectangle (thumb, 3.0f);
    g.setColour (slider.isMouseOverOrDragging() ? entry (64) : entry (33));
    g.drawRoundedRectangle (thumb.getX() + 0.5f, thumb.getY() + 0.5f, juce::jmax (thumb.getWidth() - 1.0f, 0.0f), juce::jmax (thumb.getHeight() - 1.0f, 0.0f), 3.0f, 1.0f);

    if (slider.hasKeyboardFocus (true))
    {
        g.setColour (entry (9));
        g.drawRoundedRectangle (thumb.expanded (1.5f), 3.5f, 1.0f);
    }
}

juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // JUCE builds the label; then it gets the 12.5 mono face and transparent outline and
    // background, and only the editing outline is coloured.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (makeFont (monoTypeface(), 12.5f, juce::Font::plain));
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineWhenEditingColourId, entry (9));
    return label;
}
} // namespace qm
