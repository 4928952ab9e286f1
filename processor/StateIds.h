#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace ambient::stateIds
{
/** The names of the state tree (the live tree, snapshots, preset files and the host blob). */
inline const juce::Identifier params { "PARAMS" }; // the root
inline const juce::Identifier param { "PARAM" }; // one per parameter
inline const juce::Identifier id { "id" }; // a PARAM's parameter id
inline const juce::Identifier value { "value" }; // a PARAM's plain value
inline const juce::Identifier extra { "EXTRA" }; // the instrument's own child
inline const juce::Identifier vary { "VARY" }; // the vary ranges
inline const juce::Identifier varyRate { "qm_rate" }; // in VARY: the rate index
inline const juce::Identifier randomAmount { "randomAmount" }; // root: live tree and host blob
inline const juce::Identifier preset { "preset" }; // root: the factory program
inline const juce::Identifier presetName { "presetName" }; // root: the preset's name
} // namespace ambient::stateIds
