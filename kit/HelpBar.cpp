/*
 * Fills a help strip with the name, value and sentence for whatever the mouse is over. A timer
 * polls the component under the mouse. describe walks from it up to the strip's parent, first for
 * help properties or a tooltip, then for a button's or combo box's text; it adds a slider's value
 * text and prettifies the name, building a keyword sentence when none was found. update repaints
 * only when that description changes. paint lays the pieces out left to right between the badge
 * and the grip.
 */
#include "kit/HelpBar.h"

#include "kit/HelpText.h"
#include "kit/LabelText.h"
#include "kit/Palette.h"
#include "kit/Typefaces.h"

namespace qm
{
namespace
{
// Written by setHelp. A component carrying them wins over any tooltip met higher up the walk.
const juce::Identifier helpNameProperty { "qmHelpName" };
const juce::Identifier helpTextProperty { "qmHelpText" };

// Colours of the strip (palette values, with the alphas the painter gives them).
const auto stripColour = juce::Colour (0xff000000).withAlpha (0.55f);
const auto topLineColour = Palette::colour (6).withAlpha (0.12f);
const auto mutedColour = Palette::colour (22);
const auto gripColour = Palette::colour (22).withAlpha (0.6f);
const auto badgeGlyphColour = Palette::colour (62);
const auto nameColour = Palette::colour (6);
const auto valueColour = Palette::colour (7);

// The first walk: the nearest component carrying help properties or a tooltip decides the name
// and the sentence. Returns the first slider met on the way up.
const juce::Slider* findNameAndText (const juce::Component* target, const juce::Component* root, HelpBar::Shown& shown)
{
    const juce::Slider* slider = nullptr;

    // The root itself is never examined, so the walk covers only components strictly inside it.
    for (auto* c = target; c != nullptr && c != root; c = c->getParentComponent())
    {
        // Only components visited before the walk stops count, so this is the innermost slider at
        // or below the deciding component.
        if (slider == nullptr)
            slider = dynamic_cast<const juce::Slider*> (c);

        const auto& properties = c->getProperties();
        if (const auto* name = properties.getVarPointer (helpNameProperty))
        {
            shown.name = name->toString();
            shown.text = properties[helpTextProperty].toString();
            break;
        }

        // getTooltip is not const in JUCE, though it changes nothing.
        auto* client = dynamic_cast<juce::TooltipClient*> (const_cast<juce::Component*> (c));
        if (client == nullptr)
            continue;
        const auto tooltip = client->getTooltip();
        if (tooltip.isEmpty())
            continue;

        // A tooltip with no component name or button text becomes the name itself, leaving the
        // sentence empty for keywordSentence to fill.
        shown.name = c->getName();
        if (shown.name.isEmpty())
            if (auto* button = dynamic_cast<const juce::Button*> (c))
                shown.name = button->getButtonText();
        shown.text = tooltip;
        if (shown.name.isEmpty())
        {
            shown.name = tooltip;
            shown.text = {};
        }
        break;
    }
    return slider;
}

// The second walk, for controls without help properties or tooltips: a button's text or a combo
// box's name and current item.
void findFallbackName (const juce::Component* target, const juce::Component* root, HelpBar::Shown& shown)
{
    // Stops at the first button or combo box that yields a name.
    for (auto* c = target; c != nullptr && c != root && shown.name.isEmpty(); c = c->getParentComponent())
    {
        if (auto* button = dynamic_cast<const juce::Button*> (c))
        {
            shown.name = button->getButtonText();
            if (shown.name.isEmpty())
                shown.name = button->getName();
        }
        else if (auto* box = dynamic_cast<const juce::ComboBox*> (c))
        {
            shown.name = box->getName().isNotEmpty() ? box->getName() : juce::String ("Choice");
            shown.value = box->getText();
        }
    }
}
} // namespace

void setHelp (juce::Component& component, const juce::String& name, const juce::String& text)
{
    auto& properties = component.getProperties();
    properties.set (helpNameProperty, name);
    properties.set (helpTextProperty, text);
}

//==============================================================================
HelpBar::HelpBar()
{
    // Clicks pass through the strip to whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
    startTimer (pollIntervalMs);
}

HelpBar::~HelpBar() = default;

HelpBar::Shown HelpBar::describe (const juce::Component* target, const juce::Component* root)
{
    Shown shown;
    // A target outside the parent gives an empty description, which paint shows as defaultText.
    if (target == nullptr || root == nullptr || ! (target == root || root->isParentOf (target)))
        return shown;

    if (auto* slider = findNameAndText (target, root, shown))
    {
        // The slider's own name is used only when the first walk found none.
        if (shown.name.isEmpty())
            shown.name = slider->getName();
        // getTextFromValue is not const in JUCE, though it changes nothing.
        shown.value = const_cast<juce::Slider*> (slider)->getTextFromValue (slider->getValue());
    }

    if (shown.name.isEmpty())
        findFallbackName (target, root, shown);

    // Prettified before the keyword lookup, so the sentence is built from the name as shown.
    shown.name = prettifyLabel (shown.name);

    if (shown.text.isEmpty() && shown.name.isNotEmpty())
        shown.text = keywordSentence (shown.name);

    return shown;
}

void HelpBar::update (const juce::Component* target)
{
    const auto next = describe (target, getParentComponent());
    // Most polls find the same description, and this keeps them from repainting the strip.
    if (next == Shown { shownName, shownText, shownValue })
        return;

    shownName = next.name;
    shownText = next.text;
    shownValue = next.value;
    repaint();
}

juce::Component* HelpBar::componentUnderMouse()
{
    auto& desktop = juce::Desktop::getInstance();
    const auto count = desktop.getNumMouseSources();
    // A real mouse is preferred over touch or pen sources; failing that, source 0 is used, and
    // with no sources nothing is under the mouse.
    for (int i = 0; i < count; ++i)
        if (auto* source = desktop.getMouseSource (i); source != nullptr && source->isMouse())
            return source->getComponentUnderMouse();

    if (count > 0)
        if (auto* source = desktop.getMouseSource (0))
            return source->getComponentUnderMouse();
    return nullptr;
}

void HelpBar::timerCallback()
{
    update (componentUnderMouse());
}

//==============================================================================
void HelpBar::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto s = scale;

    g.setColour (stripColour);
    g.fillRect (getLocalBounds());

    g.setColour (topLineColour);
    // At least 1 px high, so the line survives small scales.
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, juce::jmax (0.75f * s, 1.0f)));

    // The "i" badge at the left.
    const auto d = juce::jmin (14.0f * s, 0.55f * h);
    const juce::Rectangle<float> badge (14.0f * s, h / 2.0f - d / 2.0f, d, d);
    g.setColour (mutedColour);
    g.fillEllipse (badge);
    g.setColour (badgeGlyphColour);
    g.setFont (makeFont (mediumTypeface(), 0.78f * d, juce::Font::plain));
    g.drawText ("i", badge, juce::Justification::centred, false);

    // The resize grip's three strokes in the bottom-right corner.
    g.setColour (gripColour);
    for (int i = 0; i < 3; ++i)
    {
        // The strokes reach 5, 9 and 13 units from the corner, each ending 3 units inside it.
        const auto reach = static_cast<float> (4 * i + 5) * s;
        g.drawLine (w - reach, h - 3.0f * s, w - 3.0f * s, h - reach, juce::jmax (1.3f * s, 1.0f));
    }

    // The text area ends 28 units before the right edge, leaving the grip free.
    auto x = 14.0f * s + d + 10.0f * s;
    // Example at scale 1 with a 14-unit badge: x = 38, and a 600 px strip leaves 600 − 38 − 28 =
    // 534.
    auto room = juce::jmax (juce::jmax (w - x, 0.0f) - 28.0f * s, 0.0f);
    const auto textHeight = juce::jmin (h / 2.0f, 12.5f * s);
    const auto regular = makeFont (bodyTypeface(), textHeight, juce::Font::plain);
    const auto medium = makeFont (mediumTypeface(), textHeight, juce::Font::plain);
    const auto left = juce::Justification::centredLeft;

    if (shownName.isEmpty())
    {
        g.setColour (mutedColour);
        g.setFont (regular);
        g.drawText (defaultText, juce::Rectangle<float> (x, 0.0f, room, h), left, true);
        return;
    }

    // Name, then value, each as wide as its text; the help sentence takes what is left.
    const auto drawPiece = [&] (const juce::String& text, juce::Colour colour, float gap) {
        // The extra 2 keeps the text from being cut at its measured edge. The width never exceeds
        // the room left, so once the room is used up later pieces get zero width.
        const auto width = juce::jmin (room, textWidth (medium, text) + 2.0f);
        g.setColour (colour);
        g.setFont (medium);
        g.drawText (text, juce::Rectangle<float> (x, 0.0f, width, h), left, false);
        room -= width;
        // The gap is also capped by the room, so room never goes negative and x never runs past
        // the text area.
        const auto space = juce::jmin (room, gap * s);
        x += width + space;
        room -= space;
    };

    drawPiece (shownName, nameColour, 10.0f);
    if (shownValue.isNotEmpty())
        drawPiece (shownValue, valueColour, 12.0f);

    g.setColour (mutedColour);
    g.setFont (regular);
    // The sentence gets whatever room remains and is drawn with an ellipsis when it is too long.
    g.drawText (shownText, juce::Rectangle<float> (x, 0.0f, room, h), left, true);
}
} // namespace qm
