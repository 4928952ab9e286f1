#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace ambient
{
/** One preset file found under the user preset folder. */
struct UserPreset
{
    juce::String name; // the file name without its extension
    juce::String category; // the folder holding the file; "User" for the preset root itself
    juce::File file;
};

/** Documents / "Ostrel" / "Presets" / "Quillane"; computed on every call. An invalid File when
    the system gives no Documents folder. */
juce::File getUserPresetFolder();

/** Every ".qmpreset" regular file (after links; a named pipe would block whoever opens it)
    below the preset folder, at any depth, sorted by category and then by
    name, both in natural order (letter case ignored, digit runs by value). A fresh scan on
    every call. Message thread. */
std::vector<UserPreset> findUserPresets();

/** The file name a typed preset name or category is stored under: the legal file name, without
    control characters, leading dots or tildes and trailing dots or spaces, so that it always
    names one plain entry inside its folder. Empty when nothing usable is left. */
juce::String presetFileNameFor (const juce::String& typed);

/** Reads a preset file as a state tree: a regular file (after links) holding text of at most
    maxPresetFileBytes that passes readXmlFile (processor/XmlReader.h), with a root of type
    "PARAMS". An invalid tree for anything else. */
juce::ValueTree readPresetFile (const juce::File& file);

inline constexpr const char* presetFileExtension = ".qmpreset";
inline constexpr const char* rootCategory = "User";
inline constexpr juce::int64 maxPresetFileBytes = 1 << 20; // a real preset is a few kilobytes
} // namespace ambient
