/*
 * Finds the Documents folder through the Windows shell, or through JUCE elsewhere, and the maker's
 * folder below it. An empty File from either means there is no folder.
 */
#include "processor/UserFolders.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shlobj.h>
#endif

namespace ambient
{
juce::File getDocumentsFolder()
{
#if JUCE_WINDOWS
    WCHAR path[MAX_PATH + 1] {};
    if (! SHGetSpecialFolderPathW (nullptr, path, CSIDL_PERSONAL, FALSE))
        return {};
    return juce::File (juce::String (path));
#else
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
#endif
}

juce::File getMakerFolder()
{
    const auto documents = getDocumentsFolder();
    if (documents == juce::File())
        return {};
    return documents.getChildFile ("Ostrel");
}
} // namespace ambient
