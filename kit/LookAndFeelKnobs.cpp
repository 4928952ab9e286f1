// qm::LookAndFeel's rotary sliders: each is drawn as one of the kit's knobs.
#include "kit/KnobDrawing.h"
#include "kit/LookAndFeel.h"

namespace qm
{
namespace
{
const juce::Identifier knobRoleProperty { "qmKnobRole" };
constexpr int smallestKnob = 8;
} // namespace

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // A role of 0..2 is used as the size class and the knob fills the given box. Any other value,
    // including the −1 of a missing property, draws a square of the smaller side at size class 0,
    // centred in the box; boxes smaller than 8 are skipped. For example, 60 × 40 at (0, 0) gives a
    // 40-square at x 10.
    const auto role = static_cast<int> (slider.getProperties().getWithDefault (knobRoleProperty, -1));

    juce::Rectangle<float> bounds;
    int sizeClass = 0;

    if (role >= 0 && role <= 2)
    {
        bounds = juce::Rectangle<int> (x, y, width, height).toFloat();
        sizeClass = role;
    }
    else
    {
        const auto m = std::min (width, height);
        if (m < smallestKnob)
            return;
        bounds = juce::Rectangle<float> (static_cast<float> (x) + static_cast<float> (width - m) / 2.0f,
                                         static_cast<float> (y) + static_cast<float> (height - m) / 2.0f,
                                         static_cast<float> (m),
                                         static_cast<float> (m));
    }

    drawKnob (g, bounds, KnobState::read (slider, sliderPos, rotaryStartAngle, rotaryEndAngle), sizeClass);
}
} // namespace qm
