/*
 * Builds, parses and classifies source ids and file names with string checks; only
 * isUsableAudioFile goes to the file system.
 */
#include "sources/SourceIds.h"

#include "processor/FileSearch.h"

#include <cstdlib>

namespace ambient
{
juce::String makeBuiltinId (int index)
{
    return builtinPrefix + juce::String (index);
}

int builtinIndexFromId (const juce::String& id)
{
    // Takes the text after the first colon, so "builtin:3" gives "3"; an id without a colon gives
    // an empty text, which parses as 0.
    const auto text = id.contains (":") ? id.fromFirstOccurrenceOf (":", false, false) : juce::String();
    // atoi semantics: leading blanks, an optional sign, then digits; anything else reads as 0.
    // Parse as 64-bit so a long digit run clamps instead of overflowing.
    const auto value = std::strtoll (text.toRawUTF8(), nullptr, 10);
    // Clamped into the built-in range: "builtin:-2" gives 0 and "builtin:99" gives 7.
    return static_cast<int> (juce::jlimit<long long> (0, numBuiltinSources - 1, value));
}

bool isBuiltinId (const juce::String& id)
{
    return id.startsWith (builtinPrefix);
}

bool isNoneId (const juce::String& id)
{
    return id == noneId;
}

bool hasAudioFileExtension (const juce::File& file)
{
    // getFileExtension keeps the dot, so ".WAV" becomes "WAV", which matches "wav". A name with no
    // extension is rejected.
    const auto extension = file.getFileExtension().fromFirstOccurrenceOf (".", false, false);
    if (extension.isEmpty())
        return false;

    for (const auto& allowed : juce::StringArray::fromTokens (audioFileExtensions, ";", ""))
        if (extension.equalsIgnoreCase (allowed))
            return true;

    return false;
}

bool isUsableAudioFile (const juce::String& path)
{
    // Relative paths are rejected before any file system check.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;

    const juce::File file (path);
    return hasAudioFileExtension (file) && isRegularFile (file);
}

juce::String displayNameOfPath (const juce::String& path)
{
    // lastIndexOfChar gives -1 when there is no separator, so the substring starts at 0 and the
    // whole path counts as the file name.
    const int lastSeparator = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    const auto fileName = path.substring (lastSeparator + 1);
    const int lastDot = fileName.lastIndexOfChar ('.');
    return lastDot >= 0 ? fileName.substring (0, lastDot) : fileName;
}
} // namespace ambient
