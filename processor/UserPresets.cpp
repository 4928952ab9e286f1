/*
 * Lists, names and reads the user preset files under Documents / Ostrel / Presets / Quillane.
 * findUserPresets walks that folder for regular preset files, takes each file's parent folder as
 * its category, and sorts them with comesBefore. presetFileNameFor turns typed text into a file
 * name, and readPresetFile loads one file as a state tree.
 */
#include "processor/UserPresets.h"

#include "processor/FileSearch.h"
#include "processor/StateIds.h"
#include "processor/UserFolders.h"
#include "processor/XmlReader.h"

#include <algorithm>

namespace ambient
{
namespace
{
const auto& stateType = stateIds::params;

juce::String categoryOf (const juce::File& file, const juce::File& root)
{
    const auto parent = file.getParentDirectory();

    // Compared without regard to letter case, so a file directly in the preset root gets the root
    // category even when the two paths differ only in case.
    if (parent.getFullPathName().equalsIgnoreCase (root.getFullPathName()))
        return rootCategory;

    return parent.getFileName();
}

bool comesBefore (const UserPreset& a, const UserPreset& b)
{
    // Natural order first; byte order breaks its ties, so the order is total and stable.
    if (const auto c = a.category.compareNatural (b.category); c != 0)
        return c < 0;
    if (const auto c = a.category.compare (b.category); c != 0)
        return c < 0;
    if (const auto c = a.name.compareNatural (b.name); c != 0)
        return c < 0;
    return a.name.compare (b.name) < 0;
}

bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || c == 0x7f;
}
} // namespace

juce::File getUserPresetFolder()
{
    const auto maker = getMakerFolder();
    if (maker == juce::File())
        return {};

    return maker.getChildFile ("Presets").getChildFile ("Quillane");
}

std::vector<UserPreset> findUserPresets()
{
    std::vector<UserPreset> found;
    const auto root = getUserPresetFolder();

    // With no Documents folder, or no preset folder yet, the result is an empty list rather than
    // an error.
    if (root == juce::File() || ! root.isDirectory())
        return found;

    for (const auto& file : findFilesBelow (root, [] (const juce::File& f) { return f.hasFileExtension (presetFileExtension) && isRegularFile (f); }))
        found.push_back ({ file.getFileNameWithoutExtension(), categoryOf (file, root), file });

    std::sort (found.begin(), found.end(), comesBefore);
    return found;
}

juce::String presetFileNameFor (const juce::String& typed)
{
    juce::String clean;
    // For example, "  ~.Pad" trims to "~.Pad", then loses the leading "~." and reads "Pad".
    for (const auto c : juce::File::createLegalFileName (typed.trim()))
        if (! isControlCharacter (c))
            clean += c;

    // A leading "~" or "." would make the name a home folder, a parent folder or a hidden file.
    return clean.trimCharactersAtStart (". ~\t").trimCharactersAtEnd (". \t");
}

juce::ValueTree readPresetFile (const juce::File& file)
{
    const auto xml = readXmlFile (file, maxPresetFileBytes);
    // Any other root tag, or a file that readXmlFile rejects, gives an invalid tree.
    if (xml == nullptr || ! xml->hasTagName (stateType.toString()))
        return {};

    return juce::ValueTree::fromXml (*xml);
}
} // namespace ambient
