/*
 * Walks a folder tree for the files a predicate accepts, entering each folder once by its fully
 * resolved path so that symbolic-link loops end. collect recurses through a shared visited set and
 * appends matches to one output list; findFilesBelow seeds both. isRegularFile checks the resolved
 * path's type, with no exception on failure.
 */
#include "processor/FileSearch.h"

#include <filesystem>
#include <set>

namespace ambient
{
namespace
{
std::filesystem::path nativePath (const juce::File& file)
{
#if JUCE_WINDOWS
    // The wide form on Windows keeps non-ASCII path characters intact.
    return std::filesystem::path (file.getFullPathName().toWideCharPointer());
#else
    return std::filesystem::path (file.getFullPathName().toRawUTF8());
#endif
}

/** A folder's identity with every symbolic link resolved; the plain path when that fails. */
std::filesystem::path canonicalPath (const juce::File& folder)
{
    const auto path = nativePath (folder);
    std::error_code error;
    auto resolved = std::filesystem::canonical (path, error);
    // If resolving fails, the plain path is the key, so such a folder is still recorded and
    // entered at most once by that path.
    return error ? path : resolved;
}

void collect (const juce::File& folder, const std::function<bool (const juce::File&)>& wanted, std::set<std::filesystem::path>& visited, std::vector<juce::File>& found)
{
    if (! visited.insert (canonicalPath (folder)).second)
        return;

    // The iterator is not recursive; recursion goes through collect, so every subfolder passes the
    // visited check.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();
        if (entry.isDirectory())
            collect (file, wanted, visited, found);
        else if (wanted (file))
            found.push_back (file);
    }
}
} // namespace

std::vector<juce::File> findFilesBelow (const juce::File& root, const std::function<bool (const juce::File&)>& wanted)
{
    std::vector<juce::File> found;
    // A root that is not a directory returns an empty list.
    if (! root.isDirectory())
        return found;

    std::set<std::filesystem::path> visited;
    collect (root, wanted, visited, found);
    return found;
}

bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (nativePath (file), error); // follows links; false on any error
}
} // namespace ambient
