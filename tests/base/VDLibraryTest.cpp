/*
 * Tests loading of shared libraries at two levels: the VDLibrary::Open functions, which give null
 * on failure, and VDPosixLibrary, whose Load raises a VDError. The C maths library serves as a
 * real file to load, either in place or copied into a temporary folder. Failures are checked
 * through the error's code and message or through the debug output, which a test diverts into
 * gLogLines while it calls Open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "VDError.h"
#include "VDLibrary.h"
#include "platform/PlatformDebugOutput.h"
#include "../support/TempFolder.h"

namespace
{

typedef double (*UnaryFunction)(double);

// The maths library is in every process here; its file is a real shared
// library at a known place, found through one of its functions.
std::string MathLibraryPath()
{
    Dl_info info{};
    // The typed pointer picks the double version of cos, which is overloaded in C++, and gives
    // dladdr an address inside the library. If the lookup fails, the path is empty and the callers
    // cannot go on.
    UnaryFunction cosine = &::cos;
    if (dladdr(reinterpret_cast<void*>(cosine), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    return info.dli_fname;
}

std::vector<std::string> gLogLines;

// Copies the line by its given length, so it need not end in a zero byte and may be reused by the
// sender afterwards.
void CollectLine(const char* text, size_t length)
{
    gLogLines.emplace_back(text, length);
}

// A private folder that a test can make the current one; the previous
// current folder comes back before the folder goes.
class TemporaryFolder : public TempFolder
{
public:
    TemporaryFolder() : TempFolder("tavik-library")
    {
        char here[4096];
        // If the current folder cannot be read, previous stays empty and the destructor does not
        // try to go back.
        if (getcwd(here, sizeof here) != nullptr)
            previous = here;
    }
    ~TemporaryFolder()
    {
        if (!previous.empty() && chdir(previous.c_str()) != 0)
            std::perror("chdir");
    }
    bool Enter() { return !path.empty() && chdir(path.c_str()) == 0; }
    // False if the source could not be opened or the copy could not be written. An empty source
    // also gives false, because inserting nothing sets the fail bit of out.
    bool CopyIn(const std::string& from, const std::string& name)
    {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(File(name), std::ios::binary);
        out << in.rdbuf();
        return in.good() && out.good();
    }

private:
    std::string previous;
};

} // namespace

TEST(VDLibraryTest, LoadsAFileAndLooksUpItsFunctions)
{
    const std::string path = MathLibraryPath();
    ASSERT_FALSE(path.empty());
    VDLibrary* library = VDLibrary::Open(VDFileSpec(path.c_str()));
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->GetFileSpec().GetPath() == path.c_str());

    UnaryFunction cosine = reinterpret_cast<UnaryFunction>(library->GetSymbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    // With a library loaded, an unknown or null name gives null and raises nothing.
    EXPECT_EQ(library->GetSymbol("NoSuchFunctionAnywhere"), nullptr);
    EXPECT_EQ(library->GetSymbol(nullptr), nullptr);
    // Objects from Open are given back with Release, not deleted.
    library->Release();
}

// After Unload even a name that the library does contain raises, so "no library" stays distinct
// from "no such symbol", which gives null.
TEST(VDLibraryTest, SymbolLookupWithoutALoadedLibraryRaisesLibraryNotLoaded)
{
    VDPosixLibrary library;
    library.Load(VDFileSpec(MathLibraryPath().c_str()));
    ASSERT_TRUE(library.IsLoaded());
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    for (const char* name : {"cos", "NoSuchFunctionAnywhere"})
    {
        try
        {
            library.GetSymbol(name);
            // ADD_FAILURE notes the failure and lets the loop go on to the next name, where FAIL
            // would leave the test.
            ADD_FAILURE() << name;
        }
        catch (const VDError& error)
        {
            EXPECT_EQ(error.code, VDLibraryNLoadErr);
        }
    }
    library.Unload(); // twice is harmless
}

// The message has three parts in this order: the system error number with its text, the file name,
// and the loader's own reason in brackets.
TEST(VDLibraryTest, FailedLoadRaisesSystemErrorNamingTheFileAndTheLoadersReason)
{
    const char* missing = "/nonexistent-folder/VDAppLib.so";
    VDPosixLibrary library;
    try
    {
        library.Load(VDFileSpec(missing));
        FAIL() << "a missing file must not load";
    }
    catch (const VDError& error)
    {
        EXPECT_EQ(error.code, VDSystemError);
        ASSERT_NE(error.message, nullptr);
        const std::string message = error.message;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(message.rfind("System error: 2 ", 0), 0u) << message; // ENOENT
        const std::string expectedTail = std::string(" Couldn't load library: ") + missing + " (";
        EXPECT_NE(message.find(expectedTail), std::string::npos) << message;
        EXPECT_NE(message.find("No such file"), std::string::npos) << message;
    }
    EXPECT_FALSE(library.IsLoaded());
    // A failed load must not leave the name of the file behind in the object.
    EXPECT_TRUE(library.GetFileSpec().GetPath().IsEmpty());
}

TEST(VDLibraryTest, OpenOfAFileThatDoesNotLoadGivesNullAndOneLogLine)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Put("NotALibrary.so", "plain text, no code in here\n"));
    const std::string notLibrary = folder.path + "/NotALibrary.so";
    const std::string missing = folder.path + "/Missing.so";
    for (const std::string& path : {missing, notLibrary})
    {
        gLogLines.clear();
        // The sink is swapped only around Open, so the one line counted below comes from that
        // call.
        PlatformDebugSink previous = PlatformSetDebugOutputSink(&CollectLine);
        VDLibrary* library = VDLibrary::Open(VDFileSpec(path.c_str()));
        PlatformSetDebugOutputSink(previous);
        EXPECT_EQ(library, nullptr) << path;
        ASSERT_EQ(gLogLines.size(), 1u) << path;
        EXPECT_NE(gLogLines[0].find("Error: 68"), std::string::npos) << gLogLines[0];
        EXPECT_NE(gLogLines[0].find(path), std::string::npos) << gLogLines[0];
        // The plain text file exists, so there may be no system error number to report; a
        // meaningless 0 must not appear in the line.
        EXPECT_EQ(gLogLines[0].find("System error: 0 "), std::string::npos) << gLogLines[0];
    }
    // An empty name must not hand back the running program.
    EXPECT_EQ(VDLibrary::OpenByName(""), nullptr);
}

// The system loader looks for a name without a slash on its search path only, so finding the copy
// takes a second try in the current folder. The unusual file name makes sure that no installed
// library answers instead.
TEST(VDLibraryTest, BareNameNotOnTheSearchPathIsFoundInTheCurrentFolder)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.CopyIn(MathLibraryPath(), "libtavikmathcopy.so"));
    ASSERT_TRUE(folder.Enter());
    VDLibrary* library = VDLibrary::OpenByName("libtavikmathcopy.so");
    ASSERT_NE(library, nullptr);
    // The file spec keeps the name as the caller gave it, not the full path where it was found.
    EXPECT_TRUE(library->GetFileSpec().GetPath() == "libtavikmathcopy.so");
    EXPECT_NE(library->GetSymbol("sin"), nullptr);
    library->Release();
}
