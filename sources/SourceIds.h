#pragma once

#include <juce_core/juce_core.h>

namespace ambient
{
/** Source ids as the state stores them: "none", "builtin:" with a decimal index, or the full
    path of an audio file. Pure functions; any thread. */
inline constexpr int numBuiltinSources = 8;
inline constexpr const char* noneId = "none";
inline constexpr const char* builtinPrefix = "builtin:";

/** The extensions a source file may have, compared without regard to letter case. */
inline constexpr const char* audioFileExtensions = "wav;aif;aiff;flac;ogg;mp3";
inline constexpr const char* audioFilePatterns = "*.wav;*.aif;*.aiff;*.flac;*.ogg;*.mp3";

juce::String makeBuiltinId (int index);
/** The leading integer after the first ':' (0 when there is none), clamped to 0..7. */
int builtinIndexFromId (const juce::String& id);
bool isBuiltinId (const juce::String& id);
bool isNoneId (const juce::String& id);

/** True when the file name ends in one of the audio extensions, in any letter case. */
bool hasAudioFileExtension (const juce::File& file);
/** A path worth handing to the loader: not empty, an existing regular file (see isRegularFile
    in processor/FileSearch.h) with an audio extension. */
bool isUsableAudioFile (const juce::String& path);

/** The file name of a path without its last extension: "Gale.take2.wav" gives "Gale.take2", a name
    without a dot stays whole. Both separators count, so stored Windows paths read the same here. */
juce::String displayNameOfPath (const juce::String& path);
} // namespace ambient
