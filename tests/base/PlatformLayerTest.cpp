// The platform layer stands alone beneath the base library: its files use
// nothing of the base library, and everything above the base library reaches
// the platform only through the base library's own interfaces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// "file:line: text" for every #include line of the files under folder (not
// descending when recursive is false) whose quoted name starts with one of prefixes.
std::vector<std::string> Includes(const fs::path& folder, bool recursive,
                                  const std::vector<std::string>& prefixes)
{
    std::vector<std::string> found;
    auto scan = [&](const fs::path& file)
    {
        const std::string ext = file.extension().string();
        if (ext != ".h" && ext != ".cpp")
            return;
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
        {
            const size_t quote = line.find("#include \"");
            if (quote == std::string::npos)
                continue;
            const std::string name = line.substr(quote + 10);
            for (const std::string& prefix : prefixes)
            {
                if (name.compare(0, prefix.size(), prefix) == 0)
                    found.push_back(file.string() + ":" + std::to_string(number) + ": " + line);
            }
        }
    };
    if (recursive)
    {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            scan(entry.path());
    }
    else
    {
        for (const auto& entry : fs::directory_iterator(folder))
            scan(entry.path());
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
} // namespace

TEST(PlatformLayer, StandsAloneAndIsReachedOnlyThroughTheBaseLibrary)
{
    const char* source = std::getenv("TAVIK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path root(source);
    ASSERT_TRUE(fs::is_directory(root / "base" / "platform"));

    // Platform files: no base class to derive from, no VDError to raise.
    const auto platformUsesBase = Includes(root / "base" / "platform", false, {"VD", "../"});
    EXPECT_TRUE(platformUsesBase.empty()) << Joined(platformUsesBase);

    // Public base headers keep the platform's types out of their users' sight.
    const auto headersUsePlatform = Includes(root / "base", false, {"platform/", "Platform"});
    std::vector<std::string> publicHeaders;
    for (const std::string& line : headersUsePlatform)
    {
        if (line.find(".h:") != std::string::npos)
            publicHeaders.push_back(line);
    }
    EXPECT_TRUE(publicHeaders.empty()) << Joined(publicHeaders);

    // The shell and the application go through the base library.
    const auto aboveBase = Includes(root / "Source", true, {"platform/", "Platform"});
    EXPECT_TRUE(aboveBase.empty()) << Joined(aboveBase);
}
