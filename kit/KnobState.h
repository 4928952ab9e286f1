#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace qm
{
/** What one paint of one rotary knob needs, read from a slider and its component properties just
    before it is drawn. Angles are radians, 0 straight up, growing clockwise (JUCE's centred-arc
    convention). Proportions are slider positions 0..1. Message thread. */
struct KnobState
{
    float proportion = 0.0f;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float bipolarCentre = 0.0f; // where the value arc starts: the proportion of 0 on a bipolar knob
    float defaultProportion = 0.0f; // the double-click return value, clamped into the range
    bool enabled = true; // the slider and every parent
    bool hovered = false;
    bool dragging = false;
    bool focused = false;
    bool atDefault = false;
    float modulationDepth = 0.0f;
    float modulationValue = 0.0f;
    juce::Colour modulationColour;
    bool hasModulation = false;
    bool readableModulation = false;
    float varyRange = 0.0f; // half-width of the per-note range, as a fraction of the whole range
    float varyLive = 0.0f; // the offset drawn last, -1..1
    std::optional<juce::Colour> valueArcColour;
    bool bypassed = false;

    /** The three floats are the ones JUCE hands to drawRotarySlider. Properties read from the
        slider: "qmKnobPreviewState", "bipolar", "modDepth", "modValue", "modColour",
        "qmReadableModulation", "qmVaryRange", "qmVaryLive", "arcColour", "qmBypassed". */
    static KnobState read (const juce::Slider& slider, float proportion, float startAngle, float endAngle);
};

/** A forced look a host component may put on a knob through "qmKnobPreviewState". */
enum KnobPreview
{
    knobPreviewNone = 0,
    knobPreviewHover = 1,
    knobPreviewDrag = 2,
    knobPreviewFocus = 3,
};

/** The int value of "qmKnobPreviewState" on the slider; 0 when absent. */
int previewState (const juce::Slider& slider);

/** Strokes the circular arc from one angle to the other with curved joints and flat ends. Draws
    nothing when the arc has no drawable segment or the clip is empty. */
void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, float fromAngle, float toAngle, juce::Colour colour);

/** The arc between two angles in either order, stroked at thickness x widthFactor; nothing when
    the angles are less than 0.001 rad apart. */
void strokeArcRange (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, float angleA, float angleB, juce::Colour colour, float widthFactor);

/** The point at an angle (0 up, clockwise) and radius around a centre. */
inline juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}
} // namespace qm
