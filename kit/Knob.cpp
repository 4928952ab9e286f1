/*
 * Builds a rotary knob with a caption from one processor parameter, binding the slider through a
 * SliderParameterAttachment. When the parameter has a vary slot, the slider's vary callbacks reach
 * the processor's vary store and its undo steps. The caption shows the name, the value under the
 * mouse, or the vary text during an Alt gesture; every mouse, slider and timer event leads to
 * updateLabel. Without metrics the label is laid out and draws itself; with metrics the knob
 * scales a fixed cell layout to its width and paints the text itself.
 */
#include "kit/Knob.h"

#include "kit/HelpBar.h"
#include "kit/HelpText.h"
#include "kit/KnobText.h"
#include "kit/Palette.h"
#include "kit/ParamButton.h"
#include "kit/Typefaces.h"

namespace ambient
{
namespace
{
const auto captionColour = qm::Palette::colour (68);
const auto hoverColour = qm::Palette::colour (7);
const auto disabledColour = qm::Palette::colour (70);

int rounded (float value) { return juce::roundToInt (value); }
} // namespace

Knob::Knob (BaseProcessor& processor, const juce::String& parameterId, const juce::String& labelText)
{
    auto* parameter = processor.getParameterState().getParameter (parameterId);
    jassert (parameter != nullptr); // a caller naming a parameter the processor lacks gets an inert knob

    // The caption prefers the given label text, then the parameter's own name, then the bare id.
    name = labelText.isNotEmpty() ? labelText
           : parameter != nullptr ? parameter->getName (maxParameterNameLength)
                                  : parameterId;

    label.setText (name, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    // The label lets clicks through, so the knob beneath it receives them.
    label.setInterceptsMouseClicks (false, false);
    label.setColour (juce::Label::textColourId, captionColour);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setName (name);

    addAndMakeVisible (label);
    addAndMakeVisible (slider);

    // Without a parameter the knob keeps its help name but gets no attachment, listeners or timer,
    // and is disabled.
    if (parameter == nullptr)
    {
        qm::setHelp (*this, name, {});
        setEnabled (false);
        return;
    }

    attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, slider, nullptr);
    // Alt stays the single-click reset: on a knob without a vary slot an Alt click resets it too.
    slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));

    slider.addListener (this);
    // Forwards the slider's enter, exit and up events to this knob's handlers, which refresh the
    // caption.
    slider.addMouseListener (this, false);

    auto& vary = processor.getVary();
    const auto index = vary.indexOfParameter (parameterId);

    if (index >= 0)
    {
        // These lambdas hold references to the processor and its vary store, so both must outlive
        // this knob.
        slider.getVaryRange = [&vary, index] { return vary.getRange (index); };
        // Clamped to 0..0.5 and stored by exchange; the active count is redone when it crossed 0.
        slider.setVaryRange = [&vary, index] (float range) { vary.setRange (index, range); };
        slider.onVaryStart = [&processor] { processor.pushUndoState(); };
        slider.onVaryEnd = [this, &processor] {
            processor.endUndoableStep();
            updateLabel();
        };
        slider.getVaryLive = [&vary, index] { return vary.getShownOffset (index); };
        startTimer (refreshIntervalMs);
    }

    // The hint keeps its leading space also when no sentence precedes it (no product registers
    // texts yet, so the generic editor's knobs show the hint alone); the help bar draws it as is.
    auto help = qm::lookupHelpText (helpProductName, parameterId);
    if (index >= 0)
        help << " (Alt+drag: random range)";
    qm::setHelp (*this, name, help);
}

Knob::~Knob()
{
    // The timer and the listeners are removed first, so no callback reaches a half-destroyed knob.
    stopTimer();
    slider.removeListener (this);
    slider.removeMouseListener (this);
    attachment.reset(); // before the slider it is attached to
}

juce::String Knob::varyTextIfShown() const
{
    // During a vary drag the vary text always shows; otherwise it shows only while hovering with
    // Alt held, on a vary-capable slider whose range is above zero. Empty means the caller falls
    // back.
    if (slider.varyDragging)
        return slider.getVaryText();

    if (slider.isMouseOverOrDragging() && slider.isVaryCapable() && slider.getVaryRange() > 0.0f
        && juce::ModifierKeys::currentModifiers.isAltDown())
        return slider.getVaryText();

    return {};
}

juce::String Knob::valueText()
{
    return slider.getTextFromValue (slider.getValue());
}

void Knob::updateLabel()
{
    const bool hovering = slider.isMouseOverOrDragging();
    auto text = varyTextIfShown();
    if (text.isEmpty())
        text = hovering ? valueText() : name;

    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, hovering ? hoverColour : captionColour);

    // In metrics mode paint draws the text from these values, so the whole knob repaints.
    if (metrics)
        repaint();
}

void Knob::mouseEnter (const juce::MouseEvent&) { updateLabel(); }
void Knob::mouseExit (const juce::MouseEvent&) { updateLabel(); }
void Knob::mouseUp (const juce::MouseEvent&) { updateLabel(); }

void Knob::sliderValueChanged (juce::Slider*) { updateLabel(); }
void Knob::sliderDragEnded (juce::Slider*) { updateLabel(); }

void Knob::sliderDragStarted (juce::Slider*)
{
    if (metrics)
        updateLabel();
}

void Knob::timerCallback()
{
    slider.timerCallback();
    // Refreshes the caption on each tick only while a vary drag runs.
    if (slider.varyDragging)
        updateLabel();
}

void Knob::resized()
{
    const auto width = getWidth(), height = getHeight();

    if (metrics)
    {
        // Example: cellWidth 80 and width 120 give s 1.5, so a diameter of 60 becomes a 90-pixel
        // knob at x 15.
        const auto s = static_cast<float> (width) / metrics->cellWidth;
        const auto d = s * metrics->diameter;
        slider.setBounds (rounded ((static_cast<float> (width) - d) / 2.0f), rounded (s * metrics->knobTop), rounded (d), rounded (d));
        label.setBounds (0, rounded (s * metrics->labelY), width, rounded (s * metrics->labelHeight));
        return;
    }

    // The label line is a seventh of the height, at least 12 pixels, but never taller than the
    // component. Example: 100 by 140 gives lh 20, free 120 and d = min(88, 120, 100) = 88, placed
    // at y 28, four pixels above the label.
    const auto lh = std::max (height / 7, 12);
    const auto labelHeight = std::min (height, lh);
    label.setFont (qm::makeFont (qm::bodyTypeface(), 0.86f * static_cast<float> (lh), juce::Font::plain));
    label.setBounds (0, height - labelHeight, width, labelHeight);

    const auto free = height - labelHeight;
    const auto d = std::min ({ static_cast<int> (4.4 * lh), free, width });
    slider.setBounds ((width - d) / 2, free - lh / 5 - d, d, d);
}

void Knob::paint (juce::Graphics& g)
{
    if (! metrics)
        return; // the label shows the text

    const auto& m = *metrics;
    const auto width = static_cast<float> (getWidth());
    const auto s = width / m.cellWidth;

    // The value line is dropped when it has no height, or when its scaled bottom exceeds the
    // knob's height by more than half a pixel.
    if (m.valueHeight <= 0.0f || (m.valueY + m.valueHeight) * s - 0.5f > static_cast<float> (getHeight()))
    {
        // No room for a value line: the caption line alone, which turns into the value on hover.
        qm::drawKnobText (g, { 0.0f, s * m.labelY, width, s * m.labelHeight }, s, slider, label.getText(), wideRange);
        return;
    }

    auto text = varyTextIfShown();
    if (text.isEmpty())
        text = valueText();

    // The text is at least 10.3 pixels tall; the box around the name is at least 1.2 font heights
    // and is centred on the scaled label line.
    const auto f = std::max (12.0f * s, 10.3f);
    const auto hb = std::max (1.2f * f, s * m.labelHeight);
    g.setFont (qm::makeFont (qm::bodyTypeface(), f, juce::Font::plain));
    g.setColour (slider.isEnabled() ? captionColour : disabledColour);
    g.drawText (name, juce::Rectangle<float> (0.0f, s * m.labelY + (s * m.labelHeight - hb) / 2.0f, width, hb), juce::Justification::centred, false);

    qm::drawKnobValue (g, { 0.0f, s * m.valueY, width, s * m.valueHeight }, s, slider, text, wideRange);
}
} // namespace ambient
