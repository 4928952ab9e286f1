// Points HOME at a fresh temporary folder before main() runs, so that nothing in the test
// process can read or write the user's own Documents folder (user presets, sample library).
// Plain POSIX calls only: this runs during static initialisation, before JUCE is usable.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace
{
struct IsolatedHome
{
    IsolatedHome()
    {
        auto pattern = (std::filesystem::temp_directory_path() / "zeph-tests-home-XXXXXX").string();

        if (::mkdtemp (pattern.data()) == nullptr)
            std::abort(); // never fall back to the real home folder

        path = pattern;
        ::setenv ("HOME", path.c_str(), 1);
    }

    ~IsolatedHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (path, ignored);
    }

    std::string path;
};

const IsolatedHome isolatedHome;
} // namespace
