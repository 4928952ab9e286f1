/*
 * Builds this instrument's factory rows, each holding a name, ordered pairs of parameter id and
 * plain value, and a built-in source number. makePreset turns literal pairs into a row, withSource
 * sets the row's source, and makeFactoryPresets lists every row. getFactoryPresets converts those
 * rows into the framework's FactoryPreset, keeping each name and its values but not the source
 * number. Both lists come from the same rows in the same order, so index i in one names the same
 * preset as index i in the other.
 */
#include "processor/FactoryPresets.h"

#include <initializer_list>
#include <utility>

namespace quillane
{
QuillanePreset makePreset (const juce::String& name, std::initializer_list<std::pair<const char*, double>> values)
{
    QuillanePreset preset;
    preset.name = name;
    // Pairs are kept in the order given; a repeated id is not merged and appears twice.
    for (const auto& [id, value] : values)
        preset.values.push_back ({ id, static_cast<float> (value) });
    return preset;
}

namespace
{
// Takes the row by value and returns the changed copy, so it can wrap makePreset's result inline.
QuillanePreset withSource (QuillanePreset preset, int builtinSource)
{
    preset.builtinSource = builtinSource;
    return preset;
}
} // namespace

// A row not wrapped by withSource would keep builtinSource at 2; every row here sets it
// explicitly.
std::vector<QuillanePreset> makeFactoryPresets()
{
    // "body" 1 Tube, 2 Bar; "course" 0 Single, 1 Unison, 2 Octave, 3 Fifth. Unlisted values take
    // their defaults.
    return {
        withSource (makePreset ("Rain Harp",
                                { { "volume", 3 }, { "course", 1 }, { "decay", 9 }, { "bright", 60 }, { "bloom", 1.5 }, { "zeph", 45 }, { "sympathy", 35 }, { "air", 12 }, { "space", 35 } }),
                    2),
        withSource (makePreset ("Hollow Drone",
                                { { "volume", -1 }, { "body", 1 }, { "course", 2 }, { "decay", 25 }, { "bright", 35 }, { "bloom", 5 }, { "release", 9 }, { "zeph", 25 }, { "color", 40 }, { "sympathy", 50 }, { "air", 5 }, { "space", 55 }, { "size", 85 } }),
                    5),
        withSource (makePreset ("Breath Strings",
                                { { "volume", -5 }, { "course", 1 }, { "detune", 12 }, { "decay", 5 }, { "bright", 75 }, { "bloom", 0.8 }, { "zeph", 60 }, { "air", 35 }, { "noise", 20 }, { "sympathy", 25 }, { "space", 30 } }),
                    5),
        withSource (makePreset ("Slow Aurora",
                                { { "volume", 3 }, { "course", 3 }, { "decay", 14 }, { "bright", 50 }, { "bloom", 4 }, { "release", 8 }, { "zeph", 70 }, { "length", 8 }, { "speed", 0.6 }, { "sympathy", 45 }, { "space", 60 }, { "size", 90 }, { "tone", 75 } }),
                    2),
        withSource (makePreset ("Bell Garden",
                                { { "volume", -5 }, { "body", 2 }, { "course", 0 }, { "decay", 7 }, { "bright", 70 }, { "bloom", 0.2 }, { "zeph", 30 }, { "sympathy", 30 }, { "air", 8 }, { "space", 45 } }),
                    4),
        withSource (makePreset ("Distant Choir Loft",
                                { { "volume", -10 }, { "course", 2 }, { "decay", 18 }, { "bright", 30 }, { "bloom", 3 }, { "release", 10 }, { "color", 35 }, { "zeph", 50 }, { "sympathy", 55 }, { "air", 6 }, { "space", 75 }, { "size", 100 }, { "tone", 60 } }),
                    0),
        withSource (makePreset ("Aeolian Memory",
                                { { "volume", 6 }, { "course", 1 }, { "decay", 20 }, { "bright", 55 }, { "bloom", 2 }, { "release", 1 }, { "zeph", 80 }, { "sympathy", 90 }, { "air", 10 }, { "space", 50 }, { "size", 80 } }),
                    2),
        withSource (makePreset ("Glass Tubes",
                                { { "volume", -4 }, { "body", 1 }, { "course", 3 }, { "decay", 2.5 }, { "bright", 90 }, { "bloom", 0.05 }, { "speed", 1.8 }, { "length", 1 }, { "color", 85 }, { "zeph", 10 }, { "sympathy", 20 }, { "air", 20 }, { "space", 25 } }),
                    3),
        withSource (makePreset ("Halo Strings",
                                { { "volume", -8 }, { "course", 1 }, { "detune", 4 }, { "decay", 12 }, { "bright", 45 }, { "bloom", 2.5 }, { "zeph", 35 }, { "color", 50 }, { "sympathy", 40 }, { "air", 25 }, { "space", 50 } }),
                    6),
    };
}

// Rebuilds the rows on each call and copies only name and values, so the source number is not
// carried into FactoryPreset.
std::vector<FactoryPreset> getFactoryPresets()
{
    std::vector<FactoryPreset> presets;
    for (auto& row : makeFactoryPresets())
        presets.push_back ({ row.name, row.values });
    return presets;
}
} // namespace quillane
