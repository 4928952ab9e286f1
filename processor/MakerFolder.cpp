#include "processor/MakerFolder.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shlobj.h>
#endif

namespace ambient
{
namespace
{
juce::File documentsFolder()
{
#if JUCE_WINDOWS
    // The shell's own answer, not JUCE's: it follows a Documents folder the user has moved.
    wchar_t path[MAX_PATH + 1] = {};
    if (! SHGetSpecialFolderPathW (nullptr, path, CSIDL_PERSONAL, FALSE))
        return {};
    return juce::File (juce::String (path));
#else
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
#endif
}
} // namespace

juce::File documentsMakerFolder()
{
    const auto documents = documentsFolder();

    // Without a Documents folder there is no base path: nothing is found and nothing written.
    if (documents.getFullPathName().isEmpty())
        return {};

    return documents.getChildFile ("Ostrel");
}
} // namespace ambient
