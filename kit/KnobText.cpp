/*
 * Draws the text under a rotary knob. drawKnobText shows the caption when idle; when hovered,
 * dragged or previewed it shows a number and unit instead. drawKnobValue always draws its text
 * inside a rounded pill whose look follows the drag and hover state. Both pass their text through
 * measure, which splits it with splitValueText and sizes the number in the mono face and the unit
 * in the body face. drawParts then draws the two side by side from a left edge worked out from the
 * combined width, so the pair is centred as one.
 */
#include "kit/KnobText.h"

#include "kit/KnobColours.h"
#include "kit/KnobState.h"
#include "kit/Palette.h"
#include "kit/Typefaces.h"

#include <cmath>

namespace qm
{
namespace
{
// Proportions below this count as "at the minimum": the number is drawn dimmed.
constexpr double nearMinimum = 0.002;

const juce::Colour caption = Palette::colour (68);
const juce::Colour muted = Palette::colour (14);
const juce::Colour dragNumber = Palette::colour (5);

// Holds the split text, its two fonts and their measured widths, so centring and drawing use the
// same numbers.
struct MeasuredParts
{
    ValueTextParts parts;
    juce::Font numberFont, unitFont;
    float numberWidth, unitWidth, gap;

    float width() const { return numberWidth + gap + unitWidth; }
    // Moves the unit's box down by half the ascent difference so the smaller unit sits nearer the
    // number's baseline; ascents of 10 and 8 give a 1 px shift.
    float ascentShift() const { return (numberFont.getAscent() - unitFont.getAscent()) / 2.0f; }
};

MeasuredParts measure (const juce::String& text, bool wholeNumbers, float numberHeight, float unitHeight, float gap)
{
    // Widths start at zero because they need the fonts built in this same initialiser.
    MeasuredParts m { splitValueText (text, wholeNumbers), monoFont (numberHeight, true), makeFont (bodyTypeface(), unitHeight, juce::Font::plain), 0.0f, 0.0f, 0.0f };
    m.numberWidth = textWidth (m.numberFont, m.parts.number);
    m.unitWidth = m.parts.unit.isEmpty() ? 0.0f : textWidth (m.unitFont, m.parts.unit);
    // With no unit the gap is zero too, so width() is the number's width alone and the number is
    // centred by itself.
    m.gap = m.parts.unit.isEmpty() ? 0.0f : gap;
    return m;
}

void drawParts (juce::Graphics& g, const MeasuredParts& m, float left, float top, float height, juce::Colour numberColour, juce::Colour unitColour)
{
    g.setFont (m.numberFont);
    g.setColour (numberColour);
    // One pixel of slack, so a measured width that falls just short does not cut the last glyph.
    g.drawText (m.parts.number, juce::Rectangle<float> (left, top, m.numberWidth + 1.0f, height), juce::Justification::centredLeft, false);

    if (m.parts.unit.isNotEmpty())
    {
        g.setFont (m.unitFont);
        g.setColour (unitColour);
        g.drawText (m.parts.unit, juce::Rectangle<float> (left + m.numberWidth + m.gap, top + m.ascentShift(), m.unitWidth + 1.0f, height), juce::Justification::centredLeft, false);
    }
}

bool atMinimum (juce::Slider& slider)
{
    // With a linear range of 0..1000, any value under 2 counts as at the minimum.
    return slider.valueToProportionOfLength (slider.getValue()) < nearMinimum;
}
} // namespace

ValueTextParts splitValueText (const juce::String& text, bool wholeNumbers)
{
    ValueTextParts parts;
    const auto lastSpace = text.lastIndexOfChar (' ');

    // -1 means there is no space; 0 means the only space found leads the text, so " Hz" stays
    // whole as the number.
    if (lastSpace <= 0)
    {
        parts.number = text;
    }
    else
    {
        parts.number = text.substring (0, lastSpace);
        parts.unit = text.substring (lastSpace + 1);
    }

    // Needs at least one digit, so "-" or "." alone is left as it is; "1e5" is skipped because of
    // the 'e'. The 1e15 bound keeps the int64 conversion in range.
    if (wholeNumbers && parts.number.containsOnly ("-0123456789.") && parts.number.containsAnyOf ("0123456789"))
    {
        const auto value = parts.number.getDoubleValue();
        // The default rounding mode takes halves to even, as roundToInt does; a rounded -0.4 is
        // written "0", not "-0".
        if (std::isfinite (value) && std::abs (value) < 1.0e15)
            parts.number = juce::String (static_cast<juce::int64> (std::nearbyint (value)));
    }
    return parts;
}

float valuePillWidth (float areaWidth, float contentWidth, float scale)
{
    // Example with scale 1 and a 40 px area: 44 is capped to 40. Content of 30 needs 48, so the
    // width becomes min(38, 48) = 38.
    auto width = std::min (areaWidth, 44.0f * scale);
    // The negated test also takes the second branch when a width is NaN.
    if (! (width > contentWidth + 18.0f * scale))
        width = std::min (areaWidth - 2.0f * scale, contentWidth + 18.0f * scale);
    return width;
}

void drawKnobText (juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider, const juce::String& label, bool wholeNumbers)
{
    // Font height has a floor of 10.3, so very small scales stay readable.
    const auto f = std::max (11.0f * scale, 10.3f);
    const auto box = area.withSizeKeepingCentre (area.getWidth(), std::max (1.2f * f, area.getHeight()));
    const auto preview = previewState (slider);
    // A focus preview does not switch to the value; only hover and drag do.
    const bool previewed = preview == knobPreviewHover || preview == knobPreviewDrag;

    if (! (slider.isMouseOverOrDragging() || previewed))
    {
        g.setColour (slider.isEnabled() ? caption.withMultipliedAlpha (0.8f) : dimGrey);
        g.setFont (makeFont (bodyTypeface(), f, juce::Font::plain));
        g.drawText (label, box, juce::Justification::centred, false);
        return;
    }

    const auto text = previewed ? slider.getTextFromValue (slider.getValue()) : label;
    const auto m = measure (text, wholeNumbers, f, std::max (11.0f * scale, 10.0f), std::max (2.0f * scale, 1.5f));
    const auto left = box.getCentreX() - m.width() / 2.0f;

    // Being near the minimum outranks dragging here, unlike in drawKnobValue, where dragging wins.
    const auto numberColour = atMinimum (slider)                                           ? muted
                              : (slider.isMouseButtonDown() || preview == knobPreviewDrag) ? dragNumber
                                                                                           : Palette::colour (24);
    drawParts (g, m, left, box.getY(), box.getHeight(), numberColour, muted);
}

void drawKnobValue (juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider, const juce::String& text, bool wholeNumbers)
{
    const auto preview = previewState (slider);
    const bool enabled = slider.isEnabled();
    const bool dragging = enabled && (slider.isMouseButtonDown() || preview == knobPreviewDrag);
    // Dragging counts as hovered, and a disabled slider is neither, whatever the mouse or the
    // preview says.
    const bool hovered = enabled && (dragging || slider.isMouseOverOrDragging() || preview == knobPreviewHover);

    const auto m = measure (text, wholeNumbers, std::max (11.0f * scale, 10.0f), std::max (10.5f * scale, 10.0f), std::max (2.5f * scale, 1.5f));

    const auto w = valuePillWidth (area.getWidth(), m.width(), scale);
    // The pill is at least 1.45 times the number font's height and is centred on the area, so it
    // can overhang a short area.
    const auto h = std::max (1.45f * m.numberFont.getHeight(), area.getHeight());
    const auto pill = juce::Rectangle<float> (w, h).withCentre (area.getCentre());
    // A corner of half the height gives the pill round ends.
    const auto corner = h / 2.0f;
    const auto outline = std::max (0.75f * scale, 1.0f);

    // A vertical gradient from top to bottom; dragging switches both stops.
    g.setGradientFill ({ Palette::colour (dragging ? 12 : 54), pill.getX(), pill.getY(), Palette::colour (dragging ? 67 : 19), pill.getX(), pill.getBottom(), false });
    g.fillRoundedRectangle (pill, corner);

    {
        // A soft inner shadow along the top edge.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path shape;
        shape.addRoundedRectangle (pill, corner);
        g.reduceClipRegion (shape);
        // The band is 3 x scale tall and is clipped to the pill's rounded shape, so the shadow
        // follows the corners.
        const auto band = pill.withHeight (3.0f * scale);
        g.setGradientFill ({ juce::Colours::black.withAlpha (static_cast<juce::uint8> (114)), band.getX(), band.getY(), juce::Colours::black.withAlpha (static_cast<juce::uint8> (0)), band.getX(), band.getBottom(), false });
        g.fillRect (band);
    }

    g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (20)));
    // A faint highlight just under the pill, inset by the corner radius at each end so it stays on
    // the straight part.
    g.drawLine (pill.getX() + h / 2.0f, pill.getBottom() + outline / 2.0f, pill.getRight() - h / 2.0f, pill.getBottom() + outline / 2.0f, outline);

    g.setColour (dragging  ? Palette::colour (9)
                 : hovered ? Palette::colour (64).withAlpha (static_cast<juce::uint8> (191))
                           : Palette::colour (32));
    g.drawRoundedRectangle (pill.reduced (outline / 2.0f), corner, outline); // reduced() stops at zero size

    // Disabled comes first, then dragging, then near the minimum.
    const auto numberColour = ! enabled            ? dimGrey
                              : dragging           ? dragNumber
                              : atMinimum (slider) ? muted
                                                   : Palette::colour (7);
    drawParts (g, m, pill.getCentreX() - m.width() / 2.0f, pill.getY(), h, numberColour, enabled ? muted : dimGrey);
}
} // namespace qm
