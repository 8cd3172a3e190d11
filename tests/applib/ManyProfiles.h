// A folder of thousands of profiles for the tests of lists that change under the user: display
// profiles described "<prefix> 00000", "<prefix> 00001" ... in files "<file>00000.icc" ..., one
// made by LittleCMS and the others copies of it that differ in the digits of their description
// (which keeps their size).
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "IccTestProfiles.h"

namespace applibtest
{
// The description of profile i: "Base 00042".
inline std::string NumberedDescription(const std::string& prefix, int i)
{
    char number[16];
    std::snprintf(number, sizeof number, "%05d", i % 100000);
    return prefix + " " + number;
}

// The file name of profile i: "base00042.icc".
inline std::string NumberedFile(const std::string& file, int i)
{
    char number[16];
    std::snprintf(number, sizeof number, "%05d", i % 100000);
    return file + number + ".icc";
}

// Writes count profiles into folder (made when missing); false when the first cannot be made.
inline bool WriteNumberedProfiles(const std::filesystem::path& folder, int count,
                                  const std::string& prefix = "Base", const std::string& file = "base")
{
    std::filesystem::create_directories(folder);
    const std::string first = (folder / NumberedFile(file, 0)).string();
    const std::string description = NumberedDescription(prefix, 0);
    if (!icctest::WriteDisplay(first, description.c_str(), 2.2))
        return false;
    std::ifstream in(first, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The description as UTF-16 (big-endian), as a version 4 profile holds it.
    std::string wide;
    for (const char c : description)
        wide += std::string(1, '\0') + c;
    const size_t at = bytes.find(wide);
    if (at == std::string::npos)
        return false;
    const size_t digits = prefix.size() + 1;
    for (int i = 1; i < count; ++i)
    {
        const std::string shown = NumberedDescription(prefix, i);
        std::string copy = bytes;
        for (size_t d = 0; d < 5; ++d)
            copy[at + 2 * (digits + d) + 1] = shown[digits + d];
        std::ofstream(folder / NumberedFile(file, i), std::ios::binary) << copy;
    }
    return true;
}
} // namespace applibtest
