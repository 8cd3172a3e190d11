// The test programs' own home: everything a test, the toolkit or the code under test writes for
// "the user" (screenshots to the pictures folder, preferences, recent-file lists, caches) lands in
// a temporary folder of the test process, never in the home of the person or machine that runs
// the tests, where it would turn up in the program's own file dialogs later.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "TempFolder.h"

namespace tavik_test
{
// The variables that place the user's files, each with its folder inside the private home.
struct HomeVariable
{
    const char* name;
    const char* folder; // under the private home; empty: the home itself
};

inline const HomeVariable* HomeVariables(size_t& count)
{
    static const HomeVariable variables[] = {
        {"HOME", ""},
        {"XDG_CONFIG_HOME", ".config"},
        {"XDG_DATA_HOME", ".local/share"},
        {"XDG_CACHE_HOME", ".cache"},
        {"XDG_STATE_HOME", ".local/state"},
        {"XDG_RUNTIME_DIR", "runtime"},
        {"TAVIK_CONFIG_DIR", "tavik-config"},
    };
    count = sizeof(variables) / sizeof(variables[0]);
    return variables;
}

// The private home of this process (its path is empty when it could not be made).
inline TempFolder& PrivateHome()
{
    static TempFolder home("tavik-home");
    return home;
}

// Makes the private home and points every variable above into it, for this process and the
// programs it starts. Called first thing in main; the folder goes when the process ends.
inline const TempFolder& UsePrivateHome()
{
    const TempFolder& home = PrivateHome();
    if (home.path.empty())
        return home;
    size_t count = 0;
    const HomeVariable* variables = HomeVariables(count);
    for (size_t i = 0; i < count; ++i)
    {
        std::string folder = home.path;
        if (*variables[i].folder)
        {
            folder += std::string("/") + variables[i].folder;
            std::error_code ignored;
            std::filesystem::create_directories(folder, ignored);
            // The runtime folder must be the user's alone.
            ::chmod(folder.c_str(), 0700);
        }
        ::setenv(variables[i].name, folder.c_str(), 1);
    }
    return home;
}
} // namespace tavik_test
