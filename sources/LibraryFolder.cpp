#include "sources/LibraryFolder.h"

#include "sources/Platform.h"
#include "sources/SourceIds.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace ambient
{
namespace
{
/** A folder's identity with every symbolic link resolved; the plain path when that fails. */
std::filesystem::path canonicalPath (const juce::File& folder)
{
#if JUCE_WINDOWS
    const std::filesystem::path path (folder.getFullPathName().toWideCharPointer());
#else
    const std::filesystem::path path (folder.getFullPathName().toRawUTF8());
#endif
    std::error_code error;
    auto resolved = std::filesystem::canonical (path, error);
    return error ? path : resolved;
}

void collect (const juce::File& folder, std::set<std::filesystem::path>& visited, std::vector<juce::File>& found)
{
    // JUCE's own cycle guard compares unresolved link targets, which misses relative links:
    // compare fully resolved folders instead.
    if (! visited.insert (canonicalPath (folder)).second)
        return;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();
        if (entry.isDirectory())
            collect (file, visited, found);
        else if (hasAudioFileExtension (file)) // JUCE's wildcards are case-sensitive on Linux
            found.push_back (file);
    }
}
} // namespace

void LibraryFolder::rescan()
{
    files.clear();
    if (! folder.isDirectory())
        return;

    std::set<std::filesystem::path> visited;
    collect (folder, visited, files);

    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareNatural (b.getFullPathName(), false) < 0;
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
