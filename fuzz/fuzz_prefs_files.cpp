// The preferences' own handling of what lies in their place, on a folder of the
// fuzzer's own: a file of any text, reached directly or through a chain of
// links, a dangling link, a link loop, a pipe, a folder, earlier copies set
// aside and leftovers of interrupted saves. The library starts, takes a value,
// saves and stops on each. Nothing may hang (a pipe opened for reading would),
// and the text that was there is never lost: it is still where it was, or in a
// copy set aside, or it was preferences that the save rewrote. A link in the
// file's place stays a link.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AppLibExport.h"
#include "FuzzScratch.h"
#include "VDDataBase.h"
#include "VDError.h"
#include "VDFileSpec.h"
#include "VDMessageCodes.h"
#include "platform/PlatformDebugOutput.h"

namespace fs = std::filesystem;

namespace
{
int32_t Receive(int32_t, int64_t, const char*, int64_t, int64_t)
{
    return 0;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Read from a file as the preferences are, so that the text is judged whole.
bool ParsesAsPreferences(const std::string& text)
{
    const std::string path = fuzz_support::ScratchFolder() + "/judged.txt";
    fuzz_support::WriteFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    bool parsed = true;
    try
    {
        VDDataBase base;
        base.ReadFromFile(VDFileSpec(VDString(path.c_str())));
    }
    catch (const VDError&)
    {
        parsed = false;
    }
    std::remove(path.c_str());
    return parsed;
}

// Whether some regular file under the folder holds exactly the text.
bool Kept(const fs::path& folder, const std::string& text)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && !it->is_symlink(error) && ReadAll(it->path()) == text)
            return true;
    return false;
}

enum Kind
{
    Nothing,
    PlainFile,
    LinkToFile,
    LinkChain,
    DanglingLink,
    LinkLoop,
    Pipe,
    Folder,
    LinkToFolder,
    LinkToPipe,
    KindCount
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    const std::string& root = fuzz_support::ScratchFolder();
    for (const char* sub : {"/program", "/home", "/profiles"})
        fs::create_directories(root + sub);
    setenv("TAVIK_CONFIG_DIR", (root + "/config/").c_str(), 1);
    setenv("TAVIK_APPLIB_PROGRAM_DIR", (root + "/program").c_str(), 1);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("TAVIK_PROFILE_DIRS", (root + "/profiles").c_str(), 1);
    unsetenv("TAVIK_APPLIB_SCRIPT");
    unsetenv("TAVIK_APPLIB_TRACE");
    if (chdir(root.c_str()) != 0)
        std::abort();
    SetUICommFunc(&Receive);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 16))
        return 0;
    FuzzedDataProvider in(data, size);
    const int kind = in.ConsumeIntegralInRange<int>(0, KindCount - 1);
    const int asideCopies = in.ConsumeIntegralInRange<int>(0, 3);
    const int leftovers = in.ConsumeIntegralInRange<int>(0, 3);
    const bool oldLeftovers = in.ConsumeBool();
    const std::string text = in.ConsumeRemainingBytesAsString();

    const fs::path root = fuzz_support::ScratchFolder();
    const fs::path config = root / "config", elsewhere = root / "elsewhere";
    fs::remove_all(config);
    fs::remove_all(elsewhere);
    fs::create_directories(config);
    fs::create_directories(elsewhere);
    const fs::path prefs = config / "Preferences.txt";
    const fs::path target = elsewhere / "real.txt";
    auto write = [](const fs::path& path, const std::string& bytes)
    { fuzz_support::WriteFile(path.string(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); };
    for (int i = 0; i < asideCopies; ++i)
        write(config /
                  (i == 0 ? "Preferences.txt.corrupt" : "Preferences.txt.corrupt-" + std::to_string(i + 1)),
              "earlier copy " + std::to_string(i));
    for (int i = 0; i < leftovers; ++i)
    {
        const fs::path leftover = config / (".Preferences.txt.tavik-tmp-a" + std::to_string(10000 + i));
        write(leftover, "half a save");
        if (oldLeftovers)
            fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    bool hasText = false, isLink = false;
    switch (kind)
    {
    case PlainFile:
        write(prefs, text);
        hasText = true;
        break;
    case LinkToFile:
        write(target, text);
        fs::create_symlink(target, prefs);
        hasText = isLink = true;
        break;
    case LinkChain:
        write(target, text);
        fs::create_symlink(target, elsewhere / "middle");
        fs::create_symlink("../elsewhere/middle", prefs);
        hasText = isLink = true;
        break;
    case DanglingLink:
        fs::create_symlink(elsewhere / "missing", prefs);
        isLink = true;
        break;
    case LinkLoop:
        fs::create_symlink(elsewhere / "b", elsewhere / "a");
        fs::create_symlink(elsewhere / "a", elsewhere / "b");
        fs::create_symlink(elsewhere / "a", prefs);
        isLink = true;
        break;
    case Pipe:
        if (mkfifo(prefs.c_str(), 0600) != 0)
            std::abort();
        break;
    case Folder:
        fs::create_directories(prefs);
        break;
    case LinkToFolder:
        fs::create_symlink(elsewhere, prefs);
        isLink = true;
        break;
    case LinkToPipe:
        if (mkfifo(target.c_str(), 0600) != 0)
            std::abort();
        fs::create_symlink(target, prefs);
        isLink = true;
        break;
    default:
        break;
    }

    if (AppInit("Tavik") != 0)
        std::abort();
    CallApp(0, 0, "", 0, 0);
    CallApp(MsgPrefsGetSet, 1, "Fuzz/Key = 1", -1, 0);
    CallApp(MsgPrefsSave, 0, "", 0, 0);
    CallApp(0, 0, "", 0, 0);
    AppDeInit();

    std::error_code error;
    if (isLink && !fs::is_symlink(prefs, error))
        std::abort(); // a link in the file's place was replaced by a file
    if (hasText && !Kept(root, text) && !ParsesAsPreferences(text))
        std::abort(); // a damaged text was written over without a copy
    for (int i = 0; i < asideCopies; ++i)
        if (!Kept(config, "earlier copy " + std::to_string(i)))
            std::abort(); // an earlier copy set aside was written over
    if (!oldLeftovers && leftovers > 0 && !Kept(config, "half a save"))
        std::abort(); // a young leftover may be another instance's save in progress
    return 0;
}
