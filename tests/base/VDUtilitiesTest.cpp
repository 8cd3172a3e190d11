/*
 * Checks the base library's file, working-folder, shell, UUID, sleep and key-state helpers against
 * the real file system and substitute callbacks. The file tests build their input in a temporary
 * folder and mostly inspect the outcome with plain POSIX calls, independently of the code under
 * test. The shell tests extend the same fixture and swap the process launcher for a recorder, so
 * they compare argument lists instead of starting programs. Launcher, key hook and working folder
 * belong to the whole process, so a test that changes one must restore it, or at least leave the
 * temporary folder, before it ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "VDError.h"
#include "VDFileSpec.h"
#include "VDStream.h"
#include "VDUtilities.h"
#include "platform/PlatformShell.h"
#include "../support/TempFolder.h"
#include "../support/Watchdog.h"

namespace
{

class Collector : public VDStreamImplemented
{
public:
    int64_t Write(const void* data, int64_t count, int64_t* done = nullptr) override
    {
        // Appends rather than replaces, so text holds the output of several calls in order; a test
        // that compares the whole text depends on what was written before.
        text.append(static_cast<const char*>(data), static_cast<size_t>(count));
        if (done)
            *done = count;
        return count;
    }
    std::string text;
};

std::string ReadAll(const std::string& path)
{
    // A file that can't be opened reads as an empty string, just like an empty file, so tests that
    // care about the difference also call Exists.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& content)
{
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // file before the caller's next line. Binary mode keeps a "\r\n" as it is.
    std::ofstream(path, std::ios::binary) << content;
}

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat looks at the link itself, not at what it points to. The DeleteFile test needs this to
    // see that a link is gone while its target remains.
    return lstat(path.c_str(), &st) == 0;
}

class VDUtilitiesTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test writes to a path
    // built from an empty folder name.
    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    void TearDown() override { ASSERT_TRUE(temp.Remove()); }
    std::string In(const char* name) const { return folder + "/" + name; }

    // Must stay declared before folder: members are initialised in declaration order, and folder
    // is a reference into this object.
    TempFolder temp{"vdutilities"};
    const std::string& folder = temp.path;
};

// --- Files ---------------------------------------------------------------

TEST_F(VDUtilitiesTest, CopyFileReplacesTheDestination)
{
    WriteFile(In("a.txt"), "first\r\nsecond");
    // 47 characters against the 13 of the source, so a copy that overwrote without truncating
    // would leave a visible tail.
    WriteFile(In("b.txt"), "a much longer text that must be gone afterwards");
    // The copy must carry the permissions over too. 0640 is set with chmod because that ignores
    // the umask, which would otherwise influence the mode of a newly created file.
    chmod(In("a.txt").c_str(), 0640);
    EXPECT_EQ(VDCopyFile(VDFileSpec(In("a.txt").c_str()), VDFileSpec(In("b.txt").c_str()), true), 0);
    EXPECT_EQ(ReadAll(In("b.txt")), "first\r\nsecond");
    struct stat st;
    ASSERT_EQ(stat(In("b.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(VDCopyFile(VDFileSpec(In("a.txt").c_str()), VDFileSpec(In("new.txt").c_str()), false), 0);
    EXPECT_EQ(ReadAll(In("new.txt")), "first\r\nsecond");
}

TEST_F(VDUtilitiesTest, CopyFileFailures)
{
    const VDFileSpec missing(In("missing.txt").c_str());
    const VDFileSpec target(In("t.txt").c_str());
    // With report false the failure comes back as a return value; with true, as in the try block
    // below, the same code arrives in a VDError.
    EXPECT_EQ(VDCopyFile(missing, target, false), VDSystemError);
    EXPECT_FALSE(Exists(In("t.txt")));
    try
    {
        VDCopyFile(missing, target, true);
        // Reached only if the call did not throw. ADD_FAILURE records the failure without
        // throwing, so the catch block can't mistake it for the expected error.
        ADD_FAILURE() << "no error";
    }
    catch (const VDError& e)
    {
        EXPECT_EQ(e.code, VDSystemError);
        const std::string expected = "CopyFile \"" + In("missing.txt") + "\" \"" + In("t.txt") + "\"";
        EXPECT_NE(std::string(e.message).find(expected), std::string::npos) << e.message;
    }

    // Copying a file onto itself must not empty it.
    WriteFile(In("self.txt"), "keep me");
    const VDFileSpec self(In("self.txt").c_str());
    EXPECT_EQ(VDCopyFile(self, self, false), VDSystemError);
    // The same file under another spelling: comparing the two path strings would miss it, and
    // opening the destination for writing would then truncate the source.
    EXPECT_EQ(VDCopyFile(self, VDFileSpec((folder + "/./self.txt").c_str()), false), VDSystemError);
    EXPECT_EQ(ReadAll(In("self.txt")), "keep me");

    // A pipe as the source once held the copy in its open for good.
    ASSERT_EQ(::mkfifo(In("pipe").c_str(), 0600), 0);
    // Starts as the success code, so the check after the wait fails unless the call really came
    // back with an error.
    int result = 0;
    // Opening a pipe for reading normally blocks until somebody opens it for writing. The last
    // callback opens the writing end, which frees a copy stuck in that open so the test can end.
    EXPECT_TRUE(FinishesWithin(
        kReadTimeLimit, [&] { result = VDCopyFile(VDFileSpec(In("pipe").c_str()), target, false); },
        [&] { OpenPipeWriter(In("pipe")); }));
    EXPECT_EQ(result, VDSystemError);
    EXPECT_FALSE(Exists(In("t.txt")));
}

TEST_F(VDUtilitiesTest, DeleteFile)
{
    WriteFile(In("ro.txt"), "x");
    chmod(In("ro.txt").c_str(), 0444);
    // Deleting must work although the file has no write permission for anyone.
    EXPECT_EQ(VDDeleteFile(VDFileSpec(In("ro.txt").c_str()), true), 0);
    EXPECT_FALSE(Exists(In("ro.txt")));

    // A link goes; its target and the target's permissions stay.
    WriteFile(In("target.txt"), "t");
    chmod(In("target.txt").c_str(), 0444);
    ASSERT_EQ(symlink(In("target.txt").c_str(), In("link.txt").c_str()), 0);
    EXPECT_EQ(VDDeleteFile(VDFileSpec(In("link.txt").c_str()), true), 0);
    EXPECT_FALSE(Exists(In("link.txt")));
    struct stat st;
    ASSERT_EQ(stat(In("target.txt").c_str(), &st), 0);
    // chmod follows links, so a delete that first made the path writable through the link would
    // have turned 0444 into something else here.
    EXPECT_EQ(st.st_mode & 0777, 0444u);

    // A missing file raises whatever report says.
    for (bool report : {true, false})
    {
        try
        {
            VDDeleteFile(VDFileSpec(In("gone.txt").c_str()), report);
            ADD_FAILURE() << "no error";
        }
        catch (const VDError& e)
        {
            EXPECT_EQ(e.code, VDSystemError);
            // The message names IsFileLocked, not DeleteFile: the error comes from a lock check
            // ahead of the actual removal, which explains why report has no influence on it.
            EXPECT_NE(std::string(e.message).find("IsFileLocked \"" + In("gone.txt") + "\""),
                      std::string::npos);
        }
    }

    // A folder is not a file: 68 without report, the system error with it.
    mkdir(In("sub").c_str(), 0755);
    EXPECT_EQ(VDDeleteFile(VDFileSpec(In("sub").c_str()), false), VDSystemError);
    try
    {
        VDDeleteFile(VDFileSpec(In("sub").c_str()), true);
        ADD_FAILURE() << "no error";
    }
    catch (const VDError& e)
    {
        // For a folder the message names DeleteFile, so it got past the lock check and failed in
        // the removal itself, where report does decide between throwing and returning.
        EXPECT_NE(std::string(e.message).find("DeleteFile \"" + In("sub") + "\""), std::string::npos);
    }
    EXPECT_TRUE(Exists(In("sub")));
}

TEST_F(VDUtilitiesTest, UnLockFile)
{
    WriteFile(In("ro.txt"), "x");
    chmod(In("ro.txt").c_str(), 0444);
    UnLockFile(VDFileSpec(In("ro.txt").c_str()));
    struct stat st;
    ASSERT_EQ(stat(In("ro.txt").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    // Masks out the owner's bits, which are meant to change: 0444 becoming 0644 still gives 044
    // for group and others.
    EXPECT_EQ(st.st_mode & 077, 044u); // nothing else changes
    EXPECT_EQ(ReadAll(In("ro.txt")), "x");

    try
    {
        UnLockFile(VDFileSpec(In("gone.txt").c_str()));
        ADD_FAILURE() << "no error";
    }
    catch (const VDError& e)
    {
        EXPECT_NE(std::string(e.message).find("UnLockFile \""), std::string::npos);
    }
}

TEST_F(VDUtilitiesTest, IsWritable)
{
    // A missing file in a writable folder: yes, and nothing is left behind.
    EXPECT_TRUE(VDFileSpec(In("probe.txt").c_str()).IsWritable());
    EXPECT_FALSE(Exists(In("probe.txt")));
    // An existing file stays as it was.
    WriteFile(In("kept.txt"), "content");
    EXPECT_TRUE(VDFileSpec(In("kept.txt").c_str()).IsWritable());
    EXPECT_EQ(ReadAll(In("kept.txt")), "content");
    // No folder to create it in.
    EXPECT_FALSE(VDFileSpec(In("nofolder/probe.txt").c_str()).IsWritable());
}

TEST_F(VDUtilitiesTest, DirIsWritable)
{
    // Shared by the first two calls. The exact comparison further down works only because the
    // successful call wrote nothing.
    Collector messages;
    EXPECT_TRUE(DirIsWritable(VDFileSpec(folder.c_str()), &messages));
    EXPECT_TRUE(messages.text.empty());

    EXPECT_FALSE(DirIsWritable(VDFileSpec(In("missing").c_str()), &messages));
    // System error 2 is ENOENT, the errno for a path that does not exist.
    EXPECT_EQ(messages.text,
              "DirIsWritable: Can't open dir for writing: \"" + In("missing") + "\", System error: 2");

    WriteFile(In("file.txt"), "x");
    // An existing path that is not a folder counts as not writable, and the message stream may be
    // left out.
    EXPECT_FALSE(DirIsWritable(VDFileSpec(In("file.txt").c_str())));
}

TEST_F(VDUtilitiesTest, SetCurrentDirectory)
{
    char here[4096];
    // The working folder is shared by the whole process, so it is saved here for the return at the
    // end of the test.
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(VDSetCurrentDirectory(VDFileSpec(folder.c_str()), true), 0);
    EXPECT_EQ(std::string(VDGetCurrentDirectorySpec().GetPath().c_str()), folder);

    // A folder that is not there leaves the working folder where it was.
    EXPECT_EQ(VDSetCurrentDirectory(VDFileSpec(In("missing").c_str()), false), VDSystemError);
    EXPECT_EQ(VDSetCurrentDirectory(VDFileSpec(), false), VDSystemError);
    try
    {
        VDSetCurrentDirectory(VDFileSpec(In("missing").c_str()), true);
        ADD_FAILURE() << "a missing folder must raise with report";
    }
    catch (const VDError& error)
    {
        EXPECT_EQ(error.code, VDSystemError);
        EXPECT_NE(std::string(error.message).find("SetCurrentDirectory \"" + In("missing") + "\""),
                  std::string::npos)
            << error.message;
    }
    // Three failed attempts lie between this and the first check; none of them may have moved the
    // working folder.
    EXPECT_EQ(std::string(VDGetCurrentDirectorySpec().GetPath().c_str()), folder);
    // Has to happen before TearDown, which removes the folder the process is standing in.
    ASSERT_EQ(chdir(here), 0);
}

// --- Shell ---------------------------------------------------------------

// Records what would be started instead of starting it.
struct LaunchRecord
{
    std::vector<std::vector<std::string>> calls;
    std::vector<int> answers; // per call; -1 = could not start (ENOENT); missing = 0
};
// The launcher is a plain function with no context argument, so it finds the current test's record
// through this pointer. It is set only between SetUp and TearDown of VDShellTest.
LaunchRecord* gRecord = nullptr;

int RecordingLauncher(const std::vector<std::string>& argv, int, int* error)
{
    // Taken before the push so that call n gets answers[n]. With answers {-1, 1, 0} the first call
    // fails to start with ENOENT, the second returns 1, and the third and any later ones return 0.
    const size_t n = gRecord->calls.size();
    gRecord->calls.push_back(argv);
    const int answer = n < gRecord->answers.size() ? gRecord->answers[n] : 0;
    if (answer < 0 && error)
        *error = ENOENT;
    return answer;
}

class VDShellTest : public VDUtilitiesTest
{
protected:
    void SetUp() override
    {
        // The base goes first because it checks the folder; the record is in place before the
        // launcher that writes to it.
        VDUtilitiesTest::SetUp();
        gRecord = &record;
        previous = PlatformSetShellLauncher(RecordingLauncher);
    }
    void TearDown() override
    {
        // Undone in reverse: the recorder is uninstalled before its pointer is cleared, since it
        // uses gRecord without a check.
        PlatformSetShellLauncher(previous);
        gRecord = nullptr;
        VDUtilitiesTest::TearDown();
    }
    LaunchRecord record;
    PlatformShellLauncher previous = nullptr;
};

// Turns the exception into a return value, 0 meaning that nothing was thrown. On success *message
// stays as the caller left it; a null message in the error becomes an empty string.
int ShellOpenError(const VDFileSpec& spec, std::string* message)
{
    try
    {
        VDShellOpen(spec);
    }
    catch (const VDError& e)
    {
        if (message)
            *message = e.message ? e.message : "";
        return e.code;
    }
    return 0;
}

TEST_F(VDShellTest, ShellOpenOpensAnExistingFile)
{
    WriteFile(In("doc.txt"), "x");
    EXPECT_EQ(ShellOpenError(VDFileSpec(In("doc.txt").c_str()), nullptr), 0);
    ASSERT_EQ(record.calls.size(), 1u);
    // The path travels as one separate argument with no quoting around it, because the launcher
    // takes a list and not a command line.
    EXPECT_EQ(record.calls[0], (std::vector<std::string>{"xdg-open", In("doc.txt")}));
}

TEST_F(VDShellTest, ShellOpenErrors)
{
    // The first two rows share a code and differ only in the message: the first lacks just the
    // file, the second already lacks the folder.
    const struct
    {
        std::string path;
        int code;
        const char* message;
    } cases[] = {
        {In("missing.txt"), VDFileNotOpen, "The specified file was not found."},
        {In("nofolder/missing.txt"), VDFileNotOpen, "The specified path was not found."},
        // A name that looks like an address is still a file name here.
        {"https://example.invalid/x", VDFileNotOpen, "The specified path was not found."},
    };
    for (const auto& c : cases)
    {
        std::string message;
        EXPECT_EQ(ShellOpenError(VDFileSpec(c.path.c_str()), &message), c.code) << c.path;
        EXPECT_EQ(message, c.message) << c.path;
    }
    // All three paths were rejected before anything was launched.
    EXPECT_TRUE(record.calls.empty());

    // No opener on this desktop.
    WriteFile(In("doc.txt"), "x");
    // The recorder reports ENOENT for this call, as if xdg-open were not installed. The file
    // exists, so the error can only stem from the launch.
    record.answers = {-1};
    std::string message;
    EXPECT_EQ(ShellOpenError(VDFileSpec(In("doc.txt").c_str()), &message), VDSystemError);
    EXPECT_EQ(message, "There is no application associated with the given file name extension.");
}

TEST_F(VDShellTest, ShellOpenQuietOpensOnlyFilesAndWebOrMailAddresses)
{
    // A real file whose name begins with a dash. "--help" below looks alike but names no file, so
    // one is opened and the other ignored.
    WriteFile(In("-option-like"), "x");
    // The bare name passed below resolves only from inside this folder.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    VDShellOpenQuiet("https://example.invalid/page?a=1&b=2");
    VDShellOpenQuiet("HTTP://example.invalid/");
    VDShellOpenQuiet("mailto:someone@example.invalid");
    VDShellOpenQuiet("-option-like"); // a relative path becomes absolute, never an option
    VDShellOpenQuiet("file:///etc/passwd");
    VDShellOpenQuiet("javascript:alert(1)");
    VDShellOpenQuiet("--help");
    VDShellOpenQuiet("");
    // Leaves the temporary folder so that TearDown does not remove the current working folder.
    ASSERT_EQ(chdir("/"), 0);

    // Eight calls, four launches: the three addresses and the existing file. The file: and
    // javascript: texts, "--help" and the empty text are dropped without an error.
    ASSERT_EQ(record.calls.size(), 4u);
    EXPECT_EQ(record.calls[0][1], "https://example.invalid/page?a=1&b=2");
    // The scheme is recognised whatever its case, but the text is passed on unchanged.
    EXPECT_EQ(record.calls[1][1], "HTTP://example.invalid/");
    EXPECT_EQ(record.calls[2][1], "mailto:someone@example.invalid");
    EXPECT_EQ(record.calls[3][1], In("-option-like"));
    for (const auto& call : record.calls)
    {
        EXPECT_EQ(call.size(), 2u);
        EXPECT_EQ(call[0], "xdg-open");
    }
}

TEST_F(VDShellTest, OpenAddressOpensWebAndMailAddressesButNeverAPath)
{
    WriteFile(In("page.html"), "x");
    // The first entry is a file that exists, which VDShellOpenQuiet would open; here even that
    // must be refused.
    for (const std::string& text :
         {In("page.html"), std::string("page.html"), std::string("file:///etc/passwd"),
          std::string("javascript:alert(1)"), std::string("")})
        VDOpenAddress(text.c_str());
    EXPECT_TRUE(record.calls.empty());
    VDOpenAddress("https://example.invalid/notes?a=1&b=2");
    VDOpenAddress("mailto:someone@example.invalid");
    ASSERT_EQ(record.calls.size(), 2u);
    EXPECT_EQ(record.calls[0],
              (std::vector<std::string>{"xdg-open", "https://example.invalid/notes?a=1&b=2"}));
    EXPECT_EQ(record.calls[1], (std::vector<std::string>{"xdg-open", "mailto:someone@example.invalid"}));
}

TEST_F(VDShellTest, SendMailEncodesSubjectAndBody)
{
    VDSendMail("support@example.invalid", "Hi there", "line1\nline2 & more");
    ASSERT_EQ(record.calls.size(), 1u);
    // The & in the body has to become %26, or the mail program would read it as the start of
    // another field. Blanks become %20 and the line break %0a, while the address keeps its @.
    EXPECT_EQ(record.calls[0][1],
              "mailto:support@example.invalid?subject=Hi%20there&body=line1%0aline2%20%26%20more");
}

TEST_F(VDShellTest, ShowInFileManagerAsksTheBusThenFallsBackToTheFolder)
{
    WriteFile(In("a, b.txt"), "x");
    // The comma in the name matters: dbus-send splits array values at commas, so it must arrive as
    // %2C or one file would turn into two entries.
    const std::string uri = PlatformFileUri(In("a, b.txt"));

    // The file manager answers.
    EXPECT_EQ(PlatformShowInFileManager(In("a, b.txt")), kPlatformShellOk);
    ASSERT_EQ(record.calls.size(), 1u);
    EXPECT_EQ(record.calls[0][0], "dbus-send");
    EXPECT_EQ(record.calls[0].back(), "string:");
    // The URI array is the last argument but one, followed by the empty string argument checked
    // above.
    EXPECT_EQ(record.calls[0][record.calls[0].size() - 2], "array:string:" + uri);

    // No file manager service: the folder is opened.
    record = LaunchRecord();
    // Here dbus-send starts but returns 1. That leads straight to the folder without trying gdbus,
    // which is reserved for a dbus-send that can't be started at all.
    record.answers = {1, 0};
    EXPECT_EQ(PlatformShowInFileManager(In("a, b.txt")), kPlatformShellOk);
    ASSERT_EQ(record.calls.size(), 2u);
    EXPECT_EQ(record.calls[1], (std::vector<std::string>{"xdg-open", folder}));

    // No dbus-send: gdbus, then the folder.
    record = LaunchRecord();
    record.answers = {-1, 1, 0};
    PlatformShowInFileManager(In("a, b.txt"));
    ASSERT_EQ(record.calls.size(), 3u);
    EXPECT_EQ(record.calls[1][0], "gdbus");
    // gdbus takes the list as text with each item in single quotes, so a quote in a file name must
    // be escaped in the URI.
    EXPECT_EQ(record.calls[1][record.calls[1].size() - 2], "['" + uri + "']");
    EXPECT_EQ(record.calls[2][0], "xdg-open");

    // Nothing to show.
    record = LaunchRecord();
    EXPECT_EQ(PlatformShowInFileManager(In("missing.txt")), kPlatformShellFileNotFound);
    EXPECT_TRUE(record.calls.empty());
}

TEST(PlatformFileUri, EncodesEverythingButPlainCharacters)
{
    // Works byte by byte: the two UTF-8 bytes of the umlaut become %C3%BC. The percent sign itself
    // is escaped as %25, so the result can be decoded unambiguously.
    EXPECT_EQ(PlatformFileUri("/a b,c/\xC3\xBC'\"%.txt"), "file:///a%20b%2Cc/%C3%BC%27%22%25.txt");
    EXPECT_EQ(PlatformFileUri("/A-z_0.9~/"), "file:///A-z_0.9~/");
}

// --- Miscellaneous -----------------------------------------------------------

TEST(VDCreateUUID, ThirtySixLowerCaseCharactersInGroups)
{
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i)
    {
        const std::string u = VDCreateUUID().c_str();
        ASSERT_EQ(u.size(), 36u) << u;
        for (size_t k = 0; k < u.size(); ++k)
        {
            // The dashes of the 8-4-4-4-12 grouping.
            if (k == 8 || k == 13 || k == 18 || k == 23)
                EXPECT_EQ(u[k], '-') << u;
            else
                EXPECT_TRUE((u[k] >= '0' && u[k] <= '9') || (u[k] >= 'a' && u[k] <= 'f')) << u;
        }
        EXPECT_EQ(u[14], '4') << u; // random version
        // The first digit of the fourth group carries the variant in its top bits, binary 10xx,
        // which leaves 8, 9, a and b.
        EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos) << u;
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(VDSleep, NonPositiveReturnsAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(VDSleep(0), 0);
    EXPECT_EQ(VDSleep(-5), 0);
    // The return value is the time asked for, or 0 where no sleep was due.
    EXPECT_EQ(VDSleep(30), 30);
    // Only a lower bound, since the system may wake a sleeper late. The steady clock is used
    // because adjusting the wall clock can't disturb it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

std::set<int> gDownKeys;
bool FakeKeys(int key)
{
    return gDownKeys.count(key) != 0;
}

TEST(VDIsKeyDown, AsksTheHookForKnownKeysOnly)
{
    gDownKeys.clear();
    // Removes any hook left from elsewhere and keeps it for the restore at the end.
    const VDKeyStateHook previous = VDSetKeyStateHook(nullptr);
    gDownKeys = {9, 67, 2};
    EXPECT_FALSE(VDIsKeyDown(9)); // no hook: every key is up

    VDSetKeyStateHook(FakeKeys);
    EXPECT_TRUE(VDIsKeyDown(9, 67));
    EXPECT_TRUE(VDIsKeyDown(9));
    // Key 2 is in gDownKeys, so the hook would say yes; the refusal comes from VDIsKeyDown itself.
    // One such key also spoils a pair, as the next line shows.
    EXPECT_FALSE(VDIsKeyDown(2)); // not a key this function knows
    EXPECT_FALSE(VDIsKeyDown(9, 2));
    gDownKeys = {9};
    // With two keys given, both must be down, in either order.
    EXPECT_FALSE(VDIsKeyDown(9, 67));
    EXPECT_FALSE(VDIsKeyDown(67, 9));
    gDownKeys = {67};
    EXPECT_FALSE(VDIsKeyDown(9, 67));
    gDownKeys = {1, 3, 4, 6, 10};
    for (int key : {1, 3, 4, 6, 10})
        EXPECT_TRUE(VDIsKeyDown(key)) << key;
    VDSetKeyStateHook(previous);
}

} // namespace
