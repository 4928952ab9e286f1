#pragma once

#include "engine/Settings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstddef>
#include <utility>

namespace quillane
{
/** The values the block reads itself instead of through the settings. */
enum class BlockValue
{
    none,
    tone,
    space,
    size,
    volume
};

inline constexpr int numBlockValues = 5;

/** Everything about one parameter in one place: what the host sees (id, name, range, default,
    unit, the plain value at mid-travel) and what it feeds (a field of the engine's settings,
    scaled from the plain value, or a value the block reads). */
struct ParameterDeclaration
{
    static constexpr float linear = -1.0f; // a centre outside the range: no skew

    const char* id;
    const char* name;
    const char* const* choices = nullptr; // a choice parameter: its names, in index order
    int numChoices = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float defaultValue = 0.0f; // plain; a choice's default index
    const char* unit = "";
    float centre = linear;
    float Settings::*setting = nullptr; // the float setting fed, as plain value x toSetting
    int Settings::*choiceSetting = nullptr; // the whole-number setting fed by a choice
    float toSetting = 1.0f;
    BlockValue block = BlockValue::none;

    bool isChoice() const noexcept { return choices != nullptr; }
    bool feedsSetting() const noexcept { return setting != nullptr || choiceSetting != nullptr; }
};

namespace detail
{
inline constexpr const char* bodies[] = { "String", "Tube", "Bar" };
inline constexpr const char* courses[] = { "Single", "Unison", "Octave", "Fifth" };
inline constexpr float percent = 0.01f; // the engine reads percentages as fractions
} // namespace detail

/** The instrument's parameters in layout order. The position is the parameter's index in the
    effective-value cache and the vary engine; nothing reads a parameter by its position, so
    moving a row moves everything about it together. */
inline constexpr ParameterDeclaration parameterTable[] = {
    { .id = "body", .name = "Body", .choices = detail::bodies, .numChoices = 3, .defaultValue = 0, .choiceSetting = &Settings::body },
    { .id = "course", .name = "Course", .choices = detail::courses, .numChoices = 4, .defaultValue = 1, .choiceSetting = &Settings::course },
    { .id = "decay", .name = "Decay", .minimum = 0.3f, .maximum = 30.0f, .defaultValue = 8.0f, .unit = "s", .centre = 5.0f, .setting = &Settings::decay },
    { .id = "bright", .name = "Brightness", .minimum = 0.0f, .maximum = 100.0f, .defaultValue = 60.0f, .unit = "%", .setting = &Settings::bright, .toSetting = detail::percent },
    { .id = "bloom", .name = "Bloom", .minimum = 0.01f, .maximum = 10.0f, .defaultValue = 1.5f, .unit = "s", .centre = 1.5f, .setting = &Settings::bloom },
    { .id = "position", .name = "Position", .minimum = 0.0f, .maximum = 100.0f, .defaultValue = 20.0f, .unit = "%", .setting = &Settings::position, .toSetting = detail::percent },
    { .id = "length", .name = "Length", .minimum = 0.05f, .maximum = 10.0f, .defaultValue = 4.0f, .unit = "s", .centre = 2.0f, .setting = &Settings::length },
    { .id = "speed", .name = "Speed", .minimum = 0.25f, .maximum = 2.0f, .defaultValue = 1.0f, .unit = "x", .centre = 1.0f, .setting = &Settings::speed },
    { .id = "color", .name = "Color", .minimum = 0.0f, .maximum = 100.0f, .defaultValue = 60.0f, .unit = "%", .setting = &Settings::color, .toSetting = detail::percent },
    { .id = "noise", .name = "Noise", .minimum = 0.0f, .maximum = 100.0f, .defaultValue = 10.0f, .unit = "%", .setting = &Settings::noise, .toSetting = detail::percent },
    { .id = "zeph", .name = "Zeph", .minimum = 0.0f, .maximum = 100.0f, .defaultValue = 40.0f, .unit = "%", .setting = &Settings::zeph, .toSetting = detail::percent },
    { .id = "sympathy", .name = "Sympathy", .minimum = 0.0f, .maximum = 100.0f, .defaultValue = 30.0f, .unit = "%", .setting = &Settings::sympathy, .toSetting = detail::percent },
    { .id = "air", .name = "Air", .minimum = 0.0f, .maximum = 100.0f, .defaultValue = 15.0f, .unit = "%", .setting = &Settings::air, .toSetting = detail::percent },
    { .id = "release", .name = "Release", .minimum = 0.05f, .maximum = 15.0f, .defaultValue = 3.0f, .unit = "s", .centre = 2.0f, .setting = &Settings::release },
    { .id = "detune", .name = "Detune", .minimum = 0.0f, .maximum = 30.0f, .defaultValue = 6.0f, .unit = "ct", .setting = &Settings::detune },
    { .id = "velsens", .name = "Velocity", .minimum = 0.0f, .maximum = 100.0f, .defaultValue = 50.0f, .unit = "%", .setting = &Settings::velsens, .toSetting = detail::percent },
    // "tune" and "volume" span -1, so the linear marker puts -1 st / -1 dB at mid-travel.
    { .id = "tune", .name = "Tune", .minimum = -12.0f, .maximum = 12.0f, .defaultValue = 0.0f, .unit = "st", .setting = &Settings::tune },
    { .id = "tone", .name = "Tone", .minimum = 0.0f, .maximum = 100.0f, .defaultValue = 85.0f, .unit = "%", .block = BlockValue::tone },
    { .id = "space", .name = "Space", .minimum = 0.0f, .maximum = 100.0f, .defaultValue = 30.0f, .unit = "%", .block = BlockValue::space },
    { .id = "size", .name = "Size", .minimum = 0.0f, .maximum = 100.0f, .defaultValue = 60.0f, .unit = "%", .block = BlockValue::size },
    { .id = "volume", .name = "Volume", .minimum = -36.0f, .maximum = 6.0f, .defaultValue = 0.0f, .unit = "dB", .block = BlockValue::volume },
};

inline constexpr int numParameters = static_cast<int> (std::size (parameterTable));

namespace detail
{
template <size_t... index>
struct IdsOf
{
    static constexpr const char* ids[] = { parameterTable[index].id... };
};

template <size_t... index>
constexpr const auto& idsOf (std::index_sequence<index...>)
{
    return IdsOf<index...>::ids;
}
} // namespace detail

/** The parameter ids in layout order, read from the table. */
inline constexpr const auto& parameterIds = detail::idsOf (std::make_index_sequence<numParameters> {});

/** The parameters of the table, in its order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** Writes one parameter's plain value into the setting it feeds; parameters that feed no
    setting change nothing. A choice is truncated to a whole index within its choices. */
inline void writeSetting (const ParameterDeclaration& parameter, float plain, Settings& settings) noexcept
{
    if (parameter.choiceSetting != nullptr)
        settings.*parameter.choiceSetting = juce::jlimit (0, parameter.numChoices - 1, static_cast<int> (plain));
    else if (parameter.setting != nullptr)
        settings.*parameter.setting = plain * parameter.toSetting;
}

/** The settings every parameter's default gives. */
Settings defaultSettings() noexcept;
} // namespace quillane
