#include "sources/Platform.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shlobj.h>
#elif JUCE_LINUX || JUCE_BSD
 #include <spawn.h>
 #include <sys/wait.h>
 #include <thread>
extern char** environ;
#endif

namespace ambient
{
namespace
{
#if JUCE_WINDOWS
juce::File shellFolder (int csidl)
{
    WCHAR path[MAX_PATH + 1] {};
    if (! SHGetSpecialFolderPathW (nullptr, path, csidl, FALSE))
        return {};
    return juce::File (juce::String (path));
}
#endif
} // namespace

juce::File getMusicFolder()
{
#if JUCE_WINDOWS
    return shellFolder (CSIDL_MYMUSIC);
#else
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory);
#endif
}

bool openFolderInFileManager (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;

#if JUCE_LINUX || JUCE_BSD
    // JUCE's Process::openDocument builds a /bin/sh command line from the path; spawn the
    // launcher directly with the path as its own argument instead.
    const juce::String launcher ("xdg-open");
    const auto path = folder.getFullPathName();
    char* argv[] = { const_cast<char*> (launcher.toRawUTF8()), const_cast<char*> (path.toRawUTF8()), nullptr };

    pid_t child = 0;
    if (posix_spawnp (&child, argv[0], nullptr, nullptr, argv, environ) != 0)
        return false;

    // xdg-open hands over to the file manager and exits; reap it so no zombie stays behind.
    std::thread ([child] { int status = 0; waitpid (child, &status, 0); }).detach();
    return true;
#else
    return folder.startAsProcess();
#endif
}
} // namespace ambient
