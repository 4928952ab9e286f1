/*
 * Turns a slider into a KnobState for drawing. The caller supplies the value proportion and the
 * angles; the rest comes from the slider's range, return value, enablement, mouse and focus, and
 * from named properties set on the slider. Those properties set the bipolar origin, modulation,
 * the vary band, the arc colour and bypass, plus a preview key that forces the drag, hover or
 * focus look. A missing key reads as zero, false or no value, so a slider with none draws as a
 * plain knob. strokeArc and strokeArcRange are the arc primitives the drawing code shares.
 */
#include "kit/KnobState.h"

#include "kit/Palette.h"

namespace qm
{
namespace
{
const juce::Identifier previewProperty { "qmKnobPreviewState" };
const juce::Identifier bipolarProperty { "bipolar" };
const juce::Identifier modDepthProperty { "modDepth" };
const juce::Identifier modValueProperty { "modValue" };
const juce::Identifier modColourProperty { "modColour" };
const juce::Identifier readableModulationProperty { "qmReadableModulation" };
const juce::Identifier varyRangeProperty { "qmVaryRange" };
const juce::Identifier varyLiveProperty { "qmVaryLive" };
const juce::Identifier arcColourProperty { "arcColour" };
const juce::Identifier bypassedProperty { "qmBypassed" };

constexpr int defaultModulationColour = 59;

float floatProperty (const juce::NamedValueSet& properties, const juce::Identifier& id)
{
    // An absent key reads as 0.
    return static_cast<float> (static_cast<double> (properties.getWithDefault (id, 0.0)));
}

// Colours are stored as ints holding ARGB: 0xff... reads back negative, so go through 64 bits.
juce::Colour colourProperty (const juce::var& value)
{
    // 0xff112233 stored as an int reads back as -15654349; through int64 to uint32 it becomes
    // 0xff112233 again.
    return juce::Colour (static_cast<juce::uint32> (static_cast<juce::int64> (value)));
}

bool holdsFocus (const juce::Component& component)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Also true when a child of the component holds focus.
    return focused != nullptr && (focused == &component || component.isParentOf (focused));
}
} // namespace

int previewState (const juce::Slider& slider)
{
    // 0 when the key was never set.
    return static_cast<int> (slider.getProperties().getWithDefault (previewProperty, 0));
}

KnobState KnobState::read (const juce::Slider& slider, float proportion, float startAngle, float endAngle)
{
    KnobState state;
    state.proportion = proportion;
    state.startAngle = startAngle;
    state.endAngle = endAngle;

    const auto& properties = slider.getProperties();
    // valueToProportionOfLength is not const in this JUCE, though it changes nothing.
    auto& convert = const_cast<juce::Slider&> (slider);
    const auto minimum = slider.getMinimum(), maximum = slider.getMaximum();

    // An explicit property wins. Otherwise the knob is bipolar only when the range strictly
    // crosses zero: -1..1 is, 0..1 is not.
    const bool bipolar = properties.contains (bipolarProperty) ? static_cast<bool> (properties[bipolarProperty])
                                                               : (minimum < 0.0 && maximum > 0.0);
    if (bipolar)
    {
        // The origin is 0 inside the range, or the nearest end outside it: a forced bipolar
        // 20..100 starts from 20, at proportion 0.
        const auto origin = minimum > 0.0 ? minimum : (maximum < 0.0 ? maximum : 0.0);
        state.bipolarCentre = static_cast<float> (convert.valueToProportionOfLength (origin));
    }

    const auto returnValue = slider.getDoubleClickReturnValue();
    // The return value is clamped first, so the default dot stays on the sweep.
    state.defaultProportion = static_cast<float> (convert.valueToProportionOfLength (juce::jlimit (minimum, maximum, returnValue)));
    // The tolerance is 0.1% of the range plus half a step: 0..100 with interval 1 gives 0.6.
    state.atDefault = std::abs (slider.getValue() - returnValue) < (maximum - minimum) * 0.001 + slider.getInterval() * 0.5;

    state.enabled = slider.isEnabled();
    const auto preview = previewState (slider);
    // A disabled knob never shows drag or hover; focus is not gated by enablement.
    state.dragging = state.enabled && (slider.isMouseButtonDown() || preview == knobPreviewDrag);
    state.hovered = state.enabled && (state.dragging || preview == knobPreviewHover || slider.isMouseOverOrDragging());
    state.focused = holdsFocus (slider) || preview == knobPreviewFocus;

    // The modulation arc appears only when modDepth is set. Its value then defaults to 0, and its
    // colour to palette entry 59.
    if (properties.contains (modDepthProperty))
    {
        state.modulationDepth = floatProperty (properties, modDepthProperty);
        state.modulationValue = floatProperty (properties, modValueProperty);
        state.modulationColour = properties.contains (modColourProperty) ? colourProperty (properties[modColourProperty])
                                                                         : Palette::colour (defaultModulationColour);
        state.hasModulation = true;
        state.readableModulation = static_cast<bool> (properties.getWithDefault (readableModulationProperty, false));
    }

    // Both read 0 when absent, and drawVaryRange skips a range of 0.
    state.varyRange = floatProperty (properties, varyRangeProperty);
    state.varyLive = floatProperty (properties, varyLiveProperty);

    if (properties.contains (arcColourProperty))
        state.valueArcColour = colourProperty (properties[arcColourProperty]);

    state.bypassed = static_cast<bool> (properties.getWithDefault (bypassedProperty, false));
    return state;
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, float fromAngle, float toAngle, juce::Colour colour)
{
    // Nothing is built when the clip region is empty.
    if (g.getClipBounds().isEmpty())
        return;

    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    if (arc.isEmpty())
        return;

    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

void strokeArcRange (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, float angleA, float angleB, juce::Colour colour, float widthFactor)
{
    // Arcs under 0.001 rad are skipped. The two angles are ordered, so callers may pass the value
    // before or after the origin.
    if (std::abs (angleB - angleA) < 0.001f)
        return;

    strokeArc (g, centre, radius, thickness * widthFactor, std::min (angleA, angleB), std::max (angleA, angleB), colour);
}
} // namespace qm
