#include "sources/LibraryFolder.h"

#include "processor/FileSearch.h"
#include "sources/Platform.h"
#include "sources/SourceIds.h"

#include <algorithm>

namespace ambient
{
void LibraryFolder::rescan()
{
    files = findFilesBelow (folder, [] (const juce::File& file) { return hasAudioFileExtension (file) && isRegularFile (file); });

    // Names equal but for letter case are ordered by code point, so the order never depends on
    // the order the file system lists them in.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        const auto natural = a.getFullPathName().compareNatural (b.getFullPathName(), false);
        return natural != 0 ? natural < 0 : a.getFullPathName().compare (b.getFullPathName()) < 0;
    });
}

juce::String LibraryFolder::categoryOf (const juce::File& file) const
{
    const auto parent = file.getParentDirectory();
    if (parent == folder || ! parent.isAChildOf (folder))
        return "Uncategorised";
    return parent.getRelativePathFrom (folder);
}

juce::File LibraryFolder::defaultFolder()
{
    const auto maker = getMakerFolder();
    if (maker == juce::File())
        return {};
    return maker.getChildFile ("Library").getChildFile ("Quillane");
}
} // namespace ambient
