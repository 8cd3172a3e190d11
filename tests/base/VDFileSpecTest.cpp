/*
 * Exercises VDFileSpec and the path functions around it on a Linux file system: the spelling of
 * paths, the type and kind read from an extension, special folders, folder creation, existence
 * tests and link files. The pure string tests are tables of input and result. The others work in a
 * TempFolder, and those that look up user folders point HOME, TMPDIR or the XDG variables into it,
 * which has to happen before the spec is built or the folder is asked for.
 */
#include "VDFileSpec.h"
#include "platform/PlatformFiles.h"
#include "platform/PlatformFolders.h"

#include "VDError.h"
#include "VDStream.h"
#include "../support/EnvironmentScope.h"
#include "../support/ErrorCode.h"
#include "../support/TempFolder.h"
#include "../support/Watchdog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using tavik_test::EnvironmentScope;

// Packs four characters into one number, the first in the top byte: Code("TEXT") is 0x54455854.
// The array length of 5 makes the compiler refuse literals that do not have exactly four
// characters, which is why "DB  " is padded. Going through uint8_t keeps a negative char from
// filling the upper bits.
constexpr uint32_t Code(const char (&text)[5])
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

std::string Text(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

VDFileSpec PathSpec(const std::string& path)
{
    VDFileSpec spec;
    spec.SetPath(VDString(path.c_str()));
    return spec;
}

// Returns the folder of the running program with its trailing slash. readlink writes no
// terminator, so the string is built from the returned count. On failure the path is empty, rfind
// gives npos, npos + 1 wraps to 0 and the result is an empty string.
std::string ProgramFolder()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    std::string path(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace

TEST(VDFileSpecTest, PathsAreNormalisedToForwardSlashes)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\b//c.ICC", "a/b/c.ICC"},
        {"//server//share/x", "//server/share/x"},
        {"a///b", "a//b"},
        {"a////b", "a//b"},
        {"\\\\server\\share", "//server/share"},
        {"C:\\x\\y.icc", "C:/x/y.icc"},
        {"", ""},
    };
    // Backslashes become slashes, and each pair of slashes shrinks to one in a single pass, so
    // three leave two ("a///b" to "a//b") and four leave two as well. A pair at the very start is
    // kept, since it introduces a server name.
    for (const auto& c : cases)
    {
        EXPECT_EQ(Text(VDNormalizePath(c.in)), c.out) << c.in;
        EXPECT_EQ(Text(VDFileSpec(c.in).GetPath()), c.out) << c.in;
    }
}

TEST(VDFileSpecTest, AbsolutePathsAreRecognised)
{
    const struct
    {
        const char* path;
        bool absolute;
    } cases[] = {
        {"/usr", true}, {"\\x", true},     {":x", true}, {"C:/x", true},   {"C:\\x", true},
        {"C:", false},  {"C:file", false}, {"", false},  {"rel/x", false},
    };
    // A drive letter counts only with a separator behind the colon: "C:/x" is absolute, "C:" and
    // "C:file" are not. A leading colon counts as well.
    for (const auto& c : cases)
        EXPECT_EQ(VDIsAbsolutePath(c.path), c.absolute) << c.path;
}

TEST(VDFileSpecTest, TypeFollowsTheExtensionOfTheWholePath)
{
    const struct
    {
        const char* path;
        uint32_t type;
        int kind;
        const char* baseName;
    } cases[] = {
        {"a\\b//c.ICC", Code("prof"), 2, "c"},
        {"x.unknown", Code("****"), 0, "x.unknown"},
        {"name.", Code("BINA"), 15, "name"},
        {"C:/a.b/file", Code("****"), 0, "file"},
        {"photo.JPG", Code("JPEG"), 8, "photo"},
        {"/p/.icc", Code("prof"), 2, ".icc"},
        {"lib.dylib", Code("DYLB"), 21, "lib"},
        {"f.db", Code("DB  "), 33, "f"},
        {"no_dot", 0, 0, "no_dot"},
    };
    // The extension is what follows the last "." of the whole path, without regard to case. In
    // "C:/a.b/file" that is "b/file", so the type is "****" for unknown and not 0 for no dot. The
    // base name loses only a known extension, and keeps it when nothing else would remain, as in
    // "/p/.icc".
    for (const auto& c : cases)
    {
        const VDFileSpec spec(c.path);
        EXPECT_EQ(spec.GetType(), c.type) << c.path;
        EXPECT_EQ(spec.GetFileKind(), c.kind) << c.path;
        EXPECT_EQ(Text(spec.GetBaseName()), c.baseName) << c.path;
    }

    // A path without any "." keeps the type it had.
    VDFileSpec spec("a.txt");
    spec.SetPath("plain");
    EXPECT_EQ(spec.GetType(), Code("TEXT"));
}

TEST(VDFileSpecTest, NameAndFolderParts)
{
    const struct
    {
        const char* path;
        const char* name;
        const char* folder;
        bool hasName;
    } cases[] = {
        {"/a/b/c.txt", "c.txt", "/a/b/", true},
        {"/a/b/", "", "/a/b/", false},
        {"file", "file", "", true},
        {"", "", "", false},
    };
    for (const auto& c : cases)
    {
        const VDFileSpec spec = PathSpec(c.path);
        EXPECT_EQ(Text(spec.GetName()), c.name) << c.path;
        EXPECT_EQ(Text(spec.GetFolderPath()), c.folder) << c.path;
        EXPECT_EQ(spec.HasName(), c.hasName) << c.path;
        // Native paths need no conversion here.
        EXPECT_EQ(Text(spec.GetNativePath()), c.path);
    }

    VDFileSpec spec("/a/b/c.txt");
    // A name may bring folders of its own; it replaces what follows the last slash, and the type
    // is worked out again from the new path.
    spec.SetName("sub/d.icc");
    EXPECT_EQ(Text(spec.GetPath()), "/a/b/sub/d.icc");
    EXPECT_EQ(spec.GetType(), Code("prof"));
    spec.SetFolderAndName("/x/", "y.txt");
    EXPECT_EQ(Text(spec.GetPath()), "/x/y.txt");
    // An absolute name wins over the folder.
    spec.SetFolderAndName("/x", "/abs/z.txt");
    EXPECT_EQ(Text(spec.GetPath()), "/abs/z.txt");
    spec.SetFolderAndName("", "rel.txt");
    EXPECT_EQ(Text(spec.GetPath()), "rel.txt");
}

TEST(VDFileSpecTest, SetFileKindReplacesOnlyAKnownExtension)
{
    const struct
    {
        const char* path;
        int kind;
        const char* result;
        uint32_t type;
    } cases[] = {
        {"/d/a.txt", 2, "/d/a.icc", Code("prof")},
        {"/d/a.xyz", 1, "/d/a.xyz.txt", Code("TEXT")},
        {"/d/a.icc", 15, "/d/a", Code("BINA")},
        {"/d/a.icc", 99, "/d/a", Code("****")},
        {"/d/photo.tif", 8, "/d/photo.jpg", Code("JPEG")},
    };
    // A known extension is exchanged, an unknown one is taken as part of the name, so "a.xyz"
    // becomes "a.xyz.txt". Kind 15 has an empty extension and therefore strips the old one; the
    // unknown kind 99 does the same but leaves the type "****".
    for (const auto& c : cases)
    {
        VDFileSpec spec(c.path);
        spec.SetFileKind(c.kind);
        EXPECT_EQ(Text(spec.GetPath()), c.result) << c.path << " kind " << c.kind;
        EXPECT_EQ(spec.GetType(), c.type) << c.path << " kind " << c.kind;
    }
    EXPECT_EQ(Text(VDFileKindExtension(9)), "tif");
    EXPECT_EQ(Text(VDFileKindExtension(15)), "");
    EXPECT_EQ(Text(VDFileKindExtension(99)), "");
}

TEST(VDFileSpecTest, FileDialogFiltersAreBuiltFromExtensions)
{
    const struct
    {
        const char* extensions;
        const char* filter;
    } cases[] = {
        {"*.*", "All Files (*.*)|*.*"},
        {"tif", "TIFF Files (*.tif;*.tiff)|*.tif;*.tiff"},
        {"xyz", "(xyz)|xyz"},
        {"icc icm", "ICC-Profiles (*.icc;*.icm)|*.icc;*.icm|ICC-Profiles (*.icc;*.icm)|*.icc;*.icm"},
        {"jpg", "JPEG Files (*.jpg;*.jpeg;*.jpg)|*.jpg;*.jpeg;*.jpg"},
        {"PSD", "PSD Files (*.psd;*.psb)|*.psd;*.psb"},
        {"txt", "Textfiles (*.txt;*.text;*.cie;*.ref;*.it8;*.iso;*.ti3;*.bak;*.cej)|"
                "*.txt;*.text;*.cie;*.ref;*.it8;*.iso;*.ti3;*.bak;*.cej"},
        {"png", "PNG Files (*.png)|*.png"},
        {"", ""},
    };
    // Each known word gives one entry: a label with the patterns in brackets, "|" and the patterns
    // again. Words are not merged, so "icc icm" names the profile entry twice. An unknown word
    // such as "xyz" goes in as it stands, without a label.
    for (const auto& c : cases)
        EXPECT_EQ(Text(VDMakeFileDialogFilter(c.extensions)), c.filter) << c.extensions;
}

TEST(VDFileSpecTest, SpecialFoldersPlaceTheName)
{
    TempFolder temp("vdfilespec");
    EnvironmentScope config("XDG_CONFIG_HOME", temp.File("config"));
    EnvironmentScope tmp("TMPDIR", temp.path);
    EnvironmentScope data("XDG_DATA_HOME", temp.File("data"));

    const std::string program = ProgramFolder();
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof(cwd)), nullptr);
    const struct
    {
        int folder;
        std::string path;
    } cases[] = {
        {0, "Foo.txt"},
        {15, program + "Foo.txt"},
        {17, program + "Foo.txt"},
        {14, program + "Resources/Foo.txt"},
        {8, temp.File("Foo.txt")},
        {5, temp.File("config/Foo.txt")},
        {1, temp.File("data/icc/Foo.txt")},
        {21, std::string(cwd) + "/Foo.txt"},
    };
    // Folder 0 leaves the name alone. 8 follows TMPDIR, 5 XDG_CONFIG_HOME and 1 the icc folder
    // below XDG_DATA_HOME; 15 and 17 both give the program's folder, 14 its Resources folder and
    // 21 the working directory.
    for (const auto& c : cases)
        EXPECT_EQ(Text(VDFileSpec("Foo.txt", c.folder).GetPath()), c.path) << "folder " << c.folder;

    // The program folder holds the running program.
    EXPECT_TRUE(VDFileExists(VDFileSpec(VDGetProgramFileSpec().GetName(), 15)));
    EXPECT_EQ(Text(VDGetCurrentDirectorySpec().GetPath()), cwd);

    // Moving a spec keeps its name.
    VDFileSpec moved("/elsewhere/keep.icc");
    moved.SetSpecialFolder(8);
    EXPECT_EQ(Text(moved.GetPath()), temp.File("keep.icc"));
    EXPECT_EQ(moved.GetType(), Code("prof"));

    for (int bad : {-1, 25, 100})
        EXPECT_EQ(Raised([&] { VDFileSpec("x", bad); }).code, VDIndexError) << bad;
}

TEST(VDFileSpecTest, DocumentsFolderComesFromTheUserDirsFile)
{
    TempFolder temp("vdfilespec");
    std::filesystem::create_directories(temp.File("home/Papers"));
    std::filesystem::create_directories(temp.File("config"));
    EnvironmentScope home("HOME", temp.File("home"));
    EnvironmentScope config("XDG_CONFIG_HOME", temp.File("config"));

    EXPECT_EQ(Text(VDFileSpec("shot.png", 7).GetPath()), temp.File("home/shot.png"));
    temp.Put("config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    // Same call, other answer: the first lookup is not remembered, and $HOME inside the setting is
    // replaced.
    EXPECT_EQ(Text(VDFileSpec("shot.png", 7).GetPath()), temp.File("home/Papers/shot.png"));

    // A pipe in the file's place is no setting, and never holds the caller.
    std::filesystem::remove(temp.File("config/user-dirs.dirs"));
    ASSERT_EQ(::mkfifo(temp.File("config/user-dirs.dirs").c_str(), 0600), 0);
    std::string path;
    // Opening a pipe for reading normally blocks until someone opens it for writing, so the lookup
    // runs under a time limit. The second function opens the write end, which lets a stuck reader
    // go on.
    EXPECT_TRUE(FinishesWithin(
        kReadTimeLimit, [&] { path = Text(VDFileSpec("shot.png", 7).GetPath()); },
        [&] { OpenPipeWriter(temp.File("config/user-dirs.dirs")); }));
    EXPECT_EQ(path, temp.File("home/shot.png"));
}

// The documents folder is looked for as xdg-user-dir does, then where desktops make it.
TEST(VDFileSpecTest, DocumentsFolderFollowsTheUsersSettingsBeforeTheHomeFolder)
{
    TempFolder temp("vdfilespec");
    std::filesystem::create_directories(temp.File("home/Papers"));
    std::filesystem::create_directories(temp.File("elsewhere"));
    std::filesystem::create_directories(temp.File("config"));
    EnvironmentScope home("HOME", temp.File("home"));
    EnvironmentScope config("XDG_CONFIG_HOME", temp.File("config"));
    // A value from the surrounding session would come before the settings this test makes.
    EnvironmentScope unset("XDG_DOCUMENTS_DIR", nullptr);

    // Nothing set and no ~/Documents: the home folder.
    EXPECT_EQ(PlatformDocumentsFolder(), temp.File("home"));
    // A ~/Documents of its own comes before the home folder.
    std::filesystem::create_directories(temp.File("home/Documents"));
    EXPECT_EQ(PlatformDocumentsFolder(), temp.File("home/Documents"));
    // The user's setting comes before it.
    temp.Put("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    EXPECT_EQ(PlatformDocumentsFolder(), temp.File("home/Papers"));
    {
        // The environment before the file, when it names a folder.
        EnvironmentScope documents("XDG_DOCUMENTS_DIR", temp.File("elsewhere"));
        EXPECT_EQ(PlatformDocumentsFolder(), temp.File("elsewhere"));
        EXPECT_EQ(Text(VDFileSpec("a.txt", 7).GetPath()), temp.File("elsewhere/a.txt"));
        EnvironmentScope missing("XDG_DOCUMENTS_DIR", temp.File("gone"));
        // A folder that does not exist and, next, a relative path are passed over, and the search
        // goes on to the file's setting.
        EXPECT_EQ(PlatformDocumentsFolder(), temp.File("home/Papers"));
        EnvironmentScope relative("XDG_DOCUMENTS_DIR", "Papers");
        EXPECT_EQ(PlatformDocumentsFolder(), temp.File("home/Papers"));
    }
}

TEST(VDFileSpecTest, UserProfileFolderIsMadeWithItsParentsWhenFirstNeeded)
{
    TempFolder temp("vdfilespec");
    EnvironmentScope home("HOME", temp.File("home"));
    EnvironmentScope unset("XDG_DATA_HOME", nullptr);
    std::string folder;
    // The result is 0 or an errno value, and the path comes back through folder. Neither home nor
    // anything below it exists yet, so the whole chain has to be made.
    EXPECT_EQ(PlatformMakeUserProfileFolder(folder), 0);
    EXPECT_EQ(folder, temp.File("home/.local/share/icc"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Made again: nothing to do.
    EXPECT_EQ(PlatformMakeUserProfileFolder(folder), 0);

    EnvironmentScope data("XDG_DATA_HOME", temp.File("data"));
    EXPECT_EQ(PlatformMakeUserProfileFolder(folder), 0);
    EXPECT_EQ(folder, temp.File("data/icc"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // A file in the way is said, never taken for the folder.
    temp.Put("blocked", "x");
    EnvironmentScope blocked("XDG_DATA_HOME", temp.File("blocked"));
    // No icc folder can be made below a plain file, hence ENOTDIR; a relative path is refused with
    // EINVAL.
    EXPECT_EQ(PlatformMakeUserProfileFolder(folder), ENOTDIR);
    EXPECT_EQ(PlatformMakeFolders("relative/path"), EINVAL);
}

TEST(VDFileSpecTest, MakerFolderIsCreatedOnceAndFoundAfterwards)
{
    TempFolder temp("vdfilespec");
    EnvironmentScope config("XDG_CONFIG_HOME", temp.File("cfg"));
    // Building a spec with folder 19 already creates the folder on disk, along with the missing
    // parent cfg.
    const VDFileSpec first("MonitorSimulation.txt", 19);
    EXPECT_EQ(Text(first.GetPath()), temp.File("cfg/Varden/MonitorSimulation.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.File("cfg/Varden")));
    const VDFileSpec second("MonitorSimulation.txt", 19);
    EXPECT_EQ(Text(second.GetPath()), Text(first.GetPath()));

    // A file where the folder should be: the maker folder cannot be made.
    temp.Put("blocked", "x");
    EnvironmentScope blocked("XDG_CONFIG_HOME", temp.File("blocked"));
    const VDError error = Raised([] { VDFileSpec("a.txt", 19); });
    EXPECT_EQ(error.code, VDDirCreationError);
    // The detail names the folder, not the file asked for.
    EXPECT_STREQ(error.detail, temp.File("blocked/Varden").c_str());
}

TEST(VDFileSpecTest, FolderTreesAreCreatedDownFromTheFirstExistingParent)
{
    TempFolder temp("vdfilespec");
    // The argument chooses how failure is reported: true raises a VDError with the path as detail,
    // false returns the code. 0 means the folder is there.
    EXPECT_EQ(PathSpec(temp.File("a/b/c")).CreateFolderTree(true), 0);
    EXPECT_TRUE(std::filesystem::is_directory(temp.File("a/b/c")));
    EXPECT_EQ(PathSpec(temp.File("x/y/")).CreateFolderTree(false), 0);
    EXPECT_TRUE(std::filesystem::is_directory(temp.File("x/y")));
    EXPECT_EQ(PathSpec(temp.File("a/b/c")).CreateFolder(true), 0); // already there

    // A file in the way is no folder: creation fails instead of pretending.
    temp.Put("file", "x");
    EXPECT_EQ(PathSpec(temp.File("file")).CreateFolder(false), VDDirCreationError);
    EXPECT_EQ(PathSpec(temp.File("file/sub/deeper")).CreateFolderTree(false), VDDirCreationError);
    const VDError error = Raised([&] { PathSpec(temp.File("file/sub")).CreateFolderTree(true); });
    EXPECT_EQ(error.code, VDDirCreationError);
    EXPECT_STREQ(error.detail, temp.File("file/sub").c_str());
    EXPECT_EQ(PathSpec("").CreateFolderTree(false), VDDirCreationError);
}

TEST(VDFileSpecTest, ExistenceTestsTellFilesFromFoldersAndNeverRaise)
{
    TempFolder temp("vdfilespec");
    temp.Put("file.txt", "x");
    EXPECT_TRUE(VDFileExists(PathSpec(temp.File("file.txt"))));
    EXPECT_FALSE(VDFileExists(PathSpec(temp.path)));
    // With a trailing slash the path has no file name, and a default spec has no path at all; both
    // answer false without an error.
    EXPECT_FALSE(VDFileExists(PathSpec(temp.path + "/")));
    EXPECT_FALSE(VDFileExists(PathSpec(temp.File("missing.txt"))));
    EXPECT_FALSE(VDFileExists(VDFileSpec()));

    EXPECT_TRUE(DirExists(PathSpec(temp.path)));
    const struct
    {
        std::string path;
        std::string message;
    } cases[] = {
        {temp.File("file.txt"), "DirExists: No directory: \"" + temp.File("file.txt") + "\""},
        {temp.File("missing"),
         "DirExists: Can't get file attributes for \"" + temp.File("missing") + "\", System error: 2"},
        {temp.File("file.txt/sub"),
         "DirExists: Can't get file attributes for \"" + temp.File("file.txt/sub") + "\", System error: 20"},
    };
    // The messages end in errno values: 2 (ENOENT) when nothing is there, 20 (ENOTDIR) when a file
    // stands where a folder is needed. A path that exists but is no folder gets a text without a
    // number. The buffer is new for each row, so the comparison sees one message.
    for (const auto& c : cases)
    {
        VDBuffer messages;
        EXPECT_FALSE(DirExists(PathSpec(c.path), &messages));
        EXPECT_EQ(Text(messages.ToString()), c.message);
    }
}

TEST(VDFileSpecTest, LinkFilesRedirectToTheirFirstNonEmptyLine)
{
    TempFolder temp("vdfilespec");
    temp.Put("VDAppLib.dll.link", "\r\n\n/opt/lib dir/VDAppLib.dll\nignored second line\n");
    // The link file is the path with ".link" added. Resolve reads it when first needed, skips the
    // empty lines and takes the next one whole, blanks included.
    VDLinkedFileSpec linked(PathSpec(temp.File("VDAppLib.dll")));
    EXPECT_EQ(Text(linked.Resolve().GetPath()), "/opt/lib dir/VDAppLib.dll");
    // The target is kept; the link file is not read again.
    std::filesystem::remove(temp.File("VDAppLib.dll.link"));
    EXPECT_EQ(Text(linked.Resolve().GetPath()), "/opt/lib dir/VDAppLib.dll");

    // A spec whose extension is "link" is the link file itself.
    temp.Put("direct.link", "relative/target.dll");
    VDLinkedFileSpec direct(PathSpec(temp.File("direct.link")));
    EXPECT_TRUE(direct.ReadLink());
    EXPECT_EQ(Text(direct.Resolve().GetPath()), "relative/target.dll");

    temp.Put("empty.dll.link", "\n\r\n");
    VDLinkedFileSpec empty(PathSpec(temp.File("empty.dll")));
    // True tells that a link file was read, not that it named a target: Resolve then gives an
    // empty path and does not fall back to the original one.
    EXPECT_TRUE(empty.ReadLink());
    EXPECT_TRUE(empty.Resolve().GetPath().IsEmpty());

    VDLinkedFileSpec none(PathSpec(temp.File("plain.dll")));
    EXPECT_FALSE(none.ReadLink());
    EXPECT_EQ(Text(none.Resolve().GetPath()), temp.File("plain.dll"));

    // A quote left open ends with its line: the next line is never part of the path.
    temp.Put("quoted.dll.link", "\"/opt/lib dir/a.dll\r\n/tmp/other.dll\"\n");
    VDLinkedFileSpec quoted(PathSpec(temp.File("quoted.dll")));
    EXPECT_TRUE(quoted.ReadLink());
    // The open quote stays in the target, and the text ends before the \r\n.
    EXPECT_EQ(Text(quoted.target), "\"/opt/lib dir/a.dll");

    // A folder named like a link file is not read.
    std::filesystem::create_directories(temp.File("folder.dll.link"));
    VDLinkedFileSpec folder(PathSpec(temp.File("folder.dll")));
    EXPECT_FALSE(folder.ReadLink());
}

// A link file too large to hold one path, or a target too long for the system,
// must leave nothing to load: such a path once crashed the loader's search.
TEST(VDFileSpecTest, LinkFilesBeyondThePathLimitRedirectToNothing)
{
    TempFolder temp("vdfilespec");
    const size_t limit = static_cast<size_t>(PlatformPathLimit());
    // One slash and limit - 2 letters make limit - 1 characters, which with a closing NUL fill the
    // limit exactly.
    const std::string longest = "/" + std::string(limit - 2, 'a');
    struct Case
    {
        const char* name;
        std::string text;
        std::string target;
    } cases[] = {
        {"longest", longest + "\n", longest},
        {"one_too_long", longest + "a\n", ""},
        {"file_at_limit", "\n" + longest, longest},
        {"file_beyond_limit", "/short/VDAppLib.so\n" + std::string(limit - 18, '#'), ""},
        {"huge", std::string(9 << 20, 'x'), ""},
    };
    // Two limits are at work. "one_too_long" has a path of limit characters. "file_beyond_limit"
    // starts with a short path that would fit, but 19 + (limit - 18) = limit + 1 bytes are more
    // than a link file may hold, while "file_at_limit" with 1 + (limit - 1) bytes still passes.
    // "huge" is 9 MiB in one line.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(temp.Put(std::string(c.name) + ".so.link", c.text));
        VDLinkedFileSpec linked(PathSpec(temp.File(std::string(c.name) + ".so")));
        // The link counts as read in each case, so an empty target is a redirection to nothing and
        // the original path is not used.
        EXPECT_TRUE(linked.ReadLink());
        EXPECT_EQ(Text(linked.target), c.target);
        EXPECT_EQ(Text(linked.Resolve().GetPath()), c.target);
    }
}
