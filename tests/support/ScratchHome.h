#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

/** Points HOME at a fresh temporary folder for the whole test process, before anything reads it,
    so nothing a test runs (the sample library scan, presets) sees the real Documents folder.
    Removed when the process ends. tests/support/ScratchHome.cpp holds the one instance of each
    test executable. Plain POSIX calls: it runs during static initialisation, before JUCE. */
struct ScratchHome
{
    std::filesystem::path folder;

    ScratchHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zeph-home-XXXXXX").string();
        if (::mkdtemp (pattern.data()) == nullptr)
            std::abort(); // never fall back to the real home folder

        folder = pattern;
        ::setenv ("HOME", pattern.c_str(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
        ::unsetenv ("XDG_DOCUMENTS_DIR");
    }

    ~ScratchHome()
    {
        std::error_code ignored;
        if (! folder.empty())
            std::filesystem::remove_all (folder, ignored);
    }
};
