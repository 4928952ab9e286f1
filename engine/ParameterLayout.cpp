#include "engine/ParameterLayout.h"

#include "processor/Parameters.h"

namespace quillane
{
const char* const parameterIds[numParameters] = {
    "body", "course", "decay", "bright", "bloom", "position", "length", "speed", "color", "noise", "zeph",
    "sympathy", "air", "release", "detune", "velsens", "tune", "tone", "space", "size", "volume",
};

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    constexpr float linear = -1.0f;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    ambient::addChoice (layout, "body", "Body", { "String", "Tube", "Bar" }, 0);
    ambient::addChoice (layout, "course", "Course", { "Single", "Unison", "Octave", "Fifth" }, 1);
    ambient::addFloat (layout, "decay", "Decay", 0.3f, 30.0f, 8.0f, "s", 5.0f);
    ambient::addFloat (layout, "bright", "Brightness", 0.0f, 100.0f, 60.0f, "%", linear);
    ambient::addFloat (layout, "bloom", "Bloom", 0.01f, 10.0f, 1.5f, "s", 1.5f);
    ambient::addFloat (layout, "position", "Position", 0.0f, 100.0f, 20.0f, "%", linear);
    ambient::addFloat (layout, "length", "Length", 0.05f, 10.0f, 4.0f, "s", 2.0f);
    ambient::addFloat (layout, "speed", "Speed", 0.25f, 2.0f, 1.0f, "x", 1.0f);
    ambient::addFloat (layout, "color", "Color", 0.0f, 100.0f, 60.0f, "%", linear);
    ambient::addFloat (layout, "noise", "Noise", 0.0f, 100.0f, 10.0f, "%", linear);
    ambient::addFloat (layout, "zeph", "Zeph", 0.0f, 100.0f, 40.0f, "%", linear);
    ambient::addFloat (layout, "sympathy", "Sympathy", 0.0f, 100.0f, 30.0f, "%", linear);
    ambient::addFloat (layout, "air", "Air", 0.0f, 100.0f, 15.0f, "%", linear);
    ambient::addFloat (layout, "release", "Release", 0.05f, 15.0f, 3.0f, "s", 2.0f);
    ambient::addFloat (layout, "detune", "Detune", 0.0f, 30.0f, 6.0f, "ct", linear);
    ambient::addFloat (layout, "velsens", "Velocity", 0.0f, 100.0f, 50.0f, "%", linear);
    // "tune" and "volume" span -1, so the linear marker puts -1 st / -1 dB at mid-travel.
    ambient::addFloat (layout, "tune", "Tune", -12.0f, 12.0f, 0.0f, "st", linear);
    ambient::addFloat (layout, "tone", "Tone", 0.0f, 100.0f, 85.0f, "%", linear);
    ambient::addFloat (layout, "space", "Space", 0.0f, 100.0f, 30.0f, "%", linear);
    ambient::addFloat (layout, "size", "Size", 0.0f, 100.0f, 60.0f, "%", linear);
    ambient::addFloat (layout, "volume", "Volume", -36.0f, 6.0f, 0.0f, "dB", linear);

    return layout;
}
} // namespace quillane
