#include "AppLibTestSupport.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VDDataBase.h"
#include "VDError.h"
#include "VDFileSpec.h"
#include "VDMessageCodes.h"
#include "settings/PrefsModule.h"
#include "settings/RecentFilesModule.h"
#include "../support/PermissionsBind.h"
#include "../support/Watchdog.h"

using namespace applibtest;

namespace
{
// How long after its first save a child is killed, at most: long enough for some children to be
// in a later save. The thread sanitizer slows each save some ten times over.
#if defined(__SANITIZE_THREAD__)
const long kKillWindowMicroseconds = 200000;
#else
const long kKillWindowMicroseconds = 20000;
#endif

class PrefsModuleTest : public AppLibTest
{
protected:
    static std::vector<Received> Write(const std::string& key, const std::string& value)
    {
        return Send(MsgPrefsGetSet, -1, 1, (key + " = " + value).c_str());
    }
    static std::vector<Received> Read(const std::string& key, int64_t target = -1)
    {
        return Send(MsgPrefsGetSet, target, 0, key.c_str());
    }
    std::filesystem::path PrefsFile() const { return configDir / "Preferences.txt"; }
};

struct PrefCase
{
    const char* key;
    const char* value;
};

const PrefCase kPrefCases[] = {
    {"GUI/TavikDlg", " 10 20 300 200"}, // geometry keeps its leading blank
    {"UpdateCheck/UpdateInterval", "7"},
    {"LineColor3", "1 2 3"},
    {"ProfileMgr/ProfileList/Width2", "120"},
    {"Diagnostic.Param1", "a = b = c"}, // the value is all after the first separator
    {"PrefsProfileOptions/CustomICCFolder", "/home/u/My \"quoted\" folder\\"},
    {"PrefsReportOptions/ReportSubTitle", "line one\r\nline two\ttabbed"},
    {"PrefsReportOptions/ReportLogoPath", "/tmp/Bild \xC3\xBC.png"},
    {"PrefsViewOptions/DoShowPopups", ""},
};

void ExpectAllReadBack()
{
    for (const PrefCase& c : kPrefCases)
    {
        SCOPED_TRACE(c.key);
        const auto answers = Send(MsgPrefsGetSet, -1, 0, c.key);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, MsgPrefsGetSet);
        EXPECT_EQ(answers[0].target, -1);
        EXPECT_EQ(answers[0].value, 0);
        EXPECT_EQ(answers[0].callDepth, 1);
        EXPECT_EQ(answers[0].text, std::string(c.key) + " = " + c.value);
    }
}

TEST_F(PrefsModuleTest, WrittenValuesAreReadBackAndSurviveARestart)
{
    Start();
    for (const PrefCase& c : kPrefCases)
        EXPECT_TRUE(Write(c.key, c.value).empty()) << "a write is not answered";
    ExpectAllReadBack();

    EXPECT_TRUE(Send(MsgPrefsSave, -1).empty());
    Restart();
    ExpectAllReadBack();
}

TEST_F(PrefsModuleTest, WritesNotFollowedBySaveAreKeptAtAppDeInit)
{
    Start();
    Write("GUI/TavikDlg", " 1 2 3 4");
    Restart();
    const auto answers = Read("GUI/TavikDlg");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].text, "GUI/TavikDlg =  1 2 3 4");
}

TEST_F(PrefsModuleTest, WritesReachTheFileOnTheirOwnOnceTheyHaveSettled)
{
    Start();
    Write("GUI/TavikDlg", " 1 1 100 100");
    Send(MsgIdle);
    EXPECT_FALSE(std::filesystem::exists(PrefsFile())) << "written while the writes go on";
    Send(MsgIdle);
    EXPECT_NE(ReadFile(PrefsFile()).find("1 1 100 100"), std::string::npos);

    Write("GUI/TavikDlg", " 2 2 100 100");
    Send(MsgIdle);
    Write("GUI/TavikDlg", " 3 3 100 100");
    Send(MsgIdle);
    EXPECT_NE(ReadFile(PrefsFile()).find("1 1 100 100"), std::string::npos);
    Send(MsgIdle);
    EXPECT_NE(ReadFile(PrefsFile()).find("3 3 100 100"), std::string::npos);
}

TEST_F(PrefsModuleTest, UnknownKeysGetNoAnswerAndAnswersGoToTheRequestTarget)
{
    Start();
    EXPECT_TRUE(Read("GUI/NeverSeen").empty());
    EXPECT_TRUE(Read("").empty());
    Write("UpdateCheck/UpdateInterval", "3");
    EXPECT_TRUE(Read("UpdateCheck").size() == 1) << "a section is an entry too";
    const auto toEverybody = Read("UpdateCheck/UpdateInterval", 0);
    ASSERT_EQ(toEverybody.size(), 1u);
    EXPECT_EQ(toEverybody[0].target, 0);
    const auto wide = Read("UpdateCheck/UpdateInterval", (int64_t(1) << 35) + 1);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].target, (int64_t(1) << 35) + 1);
}

TEST_F(PrefsModuleTest, MalformedWritesChangeNothingAndTheirTextIsNotTraced)
{
    Start();
    Write("Kept", "1");
    Send(MsgPrefsSave, -1);
    const std::string saved = ReadFile(PrefsFile());
    ASSERT_NE(saved.find("Kept = 1"), std::string::npos);

    const char* texts[] = {"PrefsGlobalOptions/ProtectedModePassword=secret-1", " = secret-2", "secret-3"};
    for (const char* text : texts)
        EXPECT_TRUE(Send(MsgPrefsGetSet, -1, 1, text).empty());
    EXPECT_TRUE(Send(MsgPrefsGetSet, -1, 2, "PrefsGlobalOptions/ProtectedModePassword = secret-4").empty());
    EXPECT_TRUE(Read("PrefsGlobalOptions/ProtectedModePassword").empty());
    EXPECT_TRUE(Read("PrefsGlobalOptions/ProtectedModePassword=secret-1").empty());
    const std::string trace = Trace();
    EXPECT_NE(trace.find("prefs: malformed request"), std::string::npos);
    EXPECT_EQ(trace.find("secret"), std::string::npos) << trace;

    // Nothing of them reaches the file, neither on a save nor at the end.
    Send(MsgPrefsSave, -1);
    EXPECT_EQ(ReadFile(PrefsFile()), saved);
    Stop();
    EXPECT_EQ(ReadFile(PrefsFile()), saved);
}

TEST_F(PrefsModuleTest, TheFileIsBaseLibraryTextReadableByItsOwnerOnly)
{
    Start();
    Write("GUI/TavikDlg", " 10 20 300 200");
    Write("PrefsGlobalOptions/ProtectedModePassword", "pw");
    Send(MsgPrefsSave, -1);

    VDDataBase db;
    db.ReadFromFile(VDFileSpec(PrefsFile().c_str()));
    EXPECT_STREQ(db.FindString("GUI/TavikDlg").c_str(), " 10 20 300 200");
    EXPECT_STREQ(db.FindString("PrefsGlobalOptions/ProtectedModePassword").c_str(), "pw");

    struct stat info;
    ASSERT_EQ(::stat(PrefsFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Nothing but the file itself is left in the folder.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(configDir))
        entries += entry.path().filename() == "Preferences.txt" ? 0 : 1;
    EXPECT_EQ(entries, 0);
}

TEST_F(PrefsModuleTest, SavingReplacesTheFileWholeInsteadOfRewritingItInPlace)
{
    Start();
    Write("A", "old");
    Send(MsgPrefsSave, -1);
    const std::string before = ReadFile(PrefsFile());

    // A reader that has the old file open (or a crash in the middle of the
    // save) still sees the complete old file.
    std::ifstream held(PrefsFile(), std::ios::binary);
    Write("A", "new");
    Write("B", std::string(100000, 'x'));
    Send(MsgPrefsSave, -1);
    std::stringstream old;
    old << held.rdbuf();
    EXPECT_EQ(old.str(), before);
    EXPECT_NE(ReadFile(PrefsFile()).find("A = new"), std::string::npos);
}

TEST_F(PrefsModuleTest, AFileWrittenByHandIsReadAtStart)
{
    std::filesystem::create_directories(configDir);
    WriteFile(PrefsFile(), "# written by hand\nGUI =\n{\n\tTavikDlg = 5 6 7 8\n}\nLineColor1 = \"1 2 3\"\n");
    Start();
    const auto geometry = Read("GUI/TavikDlg");
    ASSERT_EQ(geometry.size(), 1u);
    EXPECT_EQ(geometry[0].text, "GUI/TavikDlg = 5 6 7 8");
    const auto colour = Read("LineColor1");
    ASSERT_EQ(colour.size(), 1u);
    EXPECT_EQ(colour[0].text, "LineColor1 = 1 2 3");
}

TEST_F(PrefsModuleTest, AConfigurationFolderThatCannotBeMadeLeavesPreferencesInMemory)
{
    WriteFile(root / "plainfile", "x");
    ::setenv("TAVIK_CONFIG_DIR", (root / "plainfile" / "config").c_str(), 1);
    Start();
    Write("A", "1");
    EXPECT_NO_THROW(Send(MsgPrefsSave, -1));
    ASSERT_EQ(Read("A").size(), 1u);
    const std::string trace = Trace();
    EXPECT_NE(trace.find("prefs: folder not created"), std::string::npos);
    // Idle ticks try once more, not on every tick.
    for (int i = 0; i < 5; ++i)
        Send(MsgIdle);
    const std::string later = Trace();
    size_t notes = 0;
    for (size_t at = later.find("folder not created"); at != std::string::npos;
         at = later.find("folder not created", at + 1))
        ++notes;
    EXPECT_EQ(notes, 2u) << later;
}

// ---- The file is never lost, and the user hears of trouble once.

const char kKeptAside[] =
    "The preferences file was damaged (%2). It has been kept as %1, and default settings are used.";
const char kUnreadable[] =
    "The preferences file %1 cannot be read (%2). Default settings are used for now, and the "
    "file is left as it is.";
const char kFolderInTheWay[] = "Preferences cannot be saved: %1 is a folder, not a file.";
const char kFileInTheWay[] = "Preferences cannot be saved: %1 is a file, not a folder.";

// The alert boxes among what arrived: key-with-arguments texts split at their tabs.
std::vector<std::vector<std::string>> Alerts(const std::vector<Received>& received)
{
    std::vector<std::vector<std::string>> alerts;
    for (const Received& r : received)
    {
        if (r.code != MsgUIAlert)
            continue;
        EXPECT_EQ(r.value2, 1) << "the text is a key with arguments";
        EXPECT_EQ(r.target, 0);
        std::vector<std::string> fields;
        std::stringstream text(r.text);
        for (std::string field; std::getline(text, field, '\t');)
            fields.push_back(field);
        alerts.push_back(fields);
    }
    return alerts;
}

// Idle ticks after the start, each one's alerts.
std::vector<std::vector<std::string>> AlertsOfIdleTicks(int ticks)
{
    std::vector<std::vector<std::string>> alerts;
    for (int i = 0; i < ticks; ++i)
        for (const auto& alert : Alerts(Send(MsgIdle)))
            alerts.push_back(alert);
    return alerts;
}

TEST_F(PrefsModuleTest, DamagedFilesAreKeptAsNumberedCopiesAndTheUserIsToldWhereOnce)
{
    std::filesystem::create_directories(configDir);
    struct Case
    {
        std::string text;
        std::string reason;
        const char* copy;
    } cases[] = {
        {"GUI = \n{\n\tTavikDlg = 1 2 3 4\n", "error 19", "Preferences.txt.corrupt"}, // no closing brace
        // A stray brace once ended reading there and the next save dropped the rest.
        {"A = 1\n}\nB = 2\n", "Unexpected \"}\" in line 2", "Preferences.txt.corrupt-2"},
        {"A = 1\nno separator\n", "Missing \"=\" after \"no\"", "Preferences.txt.corrupt-3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.copy);
        WriteFile(PrefsFile(), c.text);
        Start();
        EXPECT_TRUE(Read("A").empty());
        // Told on the first tick, before the start announcement whose start
        // actions may ask questions of their own.
        const auto first = Send(MsgIdle);
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[0].code, MsgUIAlert);
        EXPECT_EQ(first[1].code, MsgAppStarted);
        auto alerts = Alerts(first);
        for (const auto& later : AlertsOfIdleTicks(2))
            alerts.push_back(later);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0], (std::vector<std::string>{kKeptAside, (configDir / c.copy).string(), c.reason}));

        Write("Fresh", "1");
        Send(MsgPrefsSave, -1);
        EXPECT_EQ(ReadFile(configDir / c.copy), c.text);
        EXPECT_NE(ReadFile(PrefsFile()).find("Fresh = 1"), std::string::npos);
        EXPECT_NE(Trace().find("moved aside to " + (configDir / c.copy).string()), std::string::npos);
        Stop();
    }
    // Every copy is still there.
    EXPECT_EQ(ReadFile(configDir / "Preferences.txt.corrupt"), cases[0].text);
    EXPECT_EQ(ReadFile(configDir / "Preferences.txt.corrupt-2"), cases[1].text);
}

// Whatever the file holds at start, the library starts: a file that reads is
// used; a damaged one is kept aside under its own name with one alert and the
// next save writes a fresh file; one too large to read is left as it is, with
// one alert, and never written over.
TEST_F(PrefsModuleTest, StartsWithAnyFileAndNeverLosesWhatItCannotRead)
{
    std::filesystem::create_directories(configDir);
    // Well-formed text of exactly 1 MiB, the most a preferences file may hold, and one byte more.
    std::string big = "Big = start\n";
    while (big.size() < (1u << 20) - 200)
        big += "Filler" + std::to_string(big.size()) + " = " + std::string(100, 'f') + "\n";
    big += "Last = " + std::string((1u << 20) - big.size() - 8, 'e') + "\n";
    const std::string tooBig = big + "\n";
    enum Outcome
    {
        Used,
        KeptAside,
        LeftAlone
    };
    struct Case
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        Outcome outcome;
        const char* readKey; // a key the file gives when it is used
    } cases[] = {
        {"empty", [](const std::filesystem::path& f) { WriteFile(f, ""); }, Used, nullptr},
        {"1 MiB that reads", [&big](const std::filesystem::path& f) { WriteFile(f, big); }, Used, "Last"},
        {"one byte more", [&tooBig](const std::filesystem::path& f) { WriteFile(f, tooBig); }, KeptAside,
         nullptr},
        {"100 MiB that would read",
         [&big](const std::filesystem::path& f)
         {
             std::ofstream out(f, std::ios::binary);
             for (int i = 0; i < 100; ++i)
                 out << big;
         },
         KeptAside, nullptr},
        {"truncated",
         [](const std::filesystem::path& f) { WriteFile(f, "A = 1\nGUI =\n{\n\tTavikDlg = 1 2"); }, KeptAside,
         nullptr},
        {"binary",
         [](const std::filesystem::path& f)
         {
             WriteFile(f, std::string("\x7F"
                                      "ELF\x02\x01\x00\x00{\xFF\xFE}}\x00",
                                      15));
         },
         KeptAside, nullptr},
        // A sparse file, so the test stays quick.
        {"3 GiB",
         [](const std::filesystem::path& f)
         {
             WriteFile(f, "A = 1\n");
             std::filesystem::resize_file(f, 3ull << 30);
         },
         KeptAside, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(configDir))
            std::filesystem::remove(entry.path());
        c.make(PrefsFile());
        const auto size = std::filesystem::file_size(PrefsFile());
        Start();
        const auto alerts = AlertsOfIdleTicks(2);
        if (c.readKey)
        {
            EXPECT_EQ(Read(c.readKey).size(), 1u);
        }
        Write("Fresh", "1");
        Send(MsgPrefsSave, -1);
        switch (c.outcome)
        {
        case Used:
            EXPECT_TRUE(alerts.empty());
            EXPECT_NE(ReadFile(PrefsFile()).find("Fresh = 1"), std::string::npos);
            break;
        case KeptAside:
            ASSERT_EQ(alerts.size(), 1u) << Trace();
            EXPECT_EQ(alerts[0].at(0), kKeptAside);
            EXPECT_EQ(alerts[0].at(1), (configDir / "Preferences.txt.corrupt").string());
            ASSERT_TRUE(std::filesystem::exists(configDir / "Preferences.txt.corrupt"));
            EXPECT_EQ(std::filesystem::file_size(configDir / "Preferences.txt.corrupt"), size);
            EXPECT_NE(ReadFile(PrefsFile()).find("Fresh = 1"), std::string::npos);
            break;
        case LeftAlone:
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].at(0), kUnreadable);
            EXPECT_EQ(alerts[0].at(1), PrefsFile().string());
            break;
        }
        Stop();
        if (c.outcome == LeftAlone)
        {
            EXPECT_EQ(std::filesystem::file_size(PrefsFile()), size) << "written over when the library ended";
        }
    }
}

// Something other than a file in the file's place: a pipe kept the start
// waiting for a writer for good, so no window ever appeared, and a link to a
// device was read without end. Neither may hold the start; a pipe goes aside
// like a damaged file, a device is never moved or written.
TEST_F(PrefsModuleTest, APipeOrDeviceInTheFilesPlaceNeverHoldsTheStart)
{
    std::filesystem::create_directories(configDir);
    // The device is a node of the test's own (a copy of the zero device), so
    // that a fault can never move or write the system's.
    const std::filesystem::path device = root / "zero";
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    struct Case
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* alert;
    } cases[] = {
        {"pipe", [](const auto& file) { ASSERT_EQ(0, ::mkfifo(file.c_str(), 0600)); }, kKeptAside},
        {"link to a device", [&](const auto& file) { std::filesystem::create_symlink(device, file); },
         kUnreadable},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.alert == kUnreadable && !haveDevice)
            continue; // device nodes need the privilege to make them
        for (const auto& entry : std::filesystem::directory_iterator(configDir))
            std::filesystem::remove(entry.path());
        c.make(PrefsFile());
        EXPECT_TRUE(FinishesWithin(
            kReadTimeLimit, [&] { Start(); }, [&] { OpenPipeWriter(PrefsFile()); }));
        const auto alerts = AlertsOfIdleTicks(2);
        Write("Fresh", "1");
        Send(MsgPrefsSave, -1);
        Stop();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].at(0), c.alert);
        if (c.alert == kKeptAside)
        {
            EXPECT_EQ(alerts[0].at(1), (configDir / "Preferences.txt.corrupt").string());
            EXPECT_EQ(alerts[0].at(2), "it is not a regular file");
            EXPECT_FALSE(std::filesystem::is_regular_file(configDir / "Preferences.txt.corrupt"));
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(PrefsFile())));
            EXPECT_NE(ReadFile(PrefsFile()).find("Fresh = 1"), std::string::npos);
        }
        else
        {
            EXPECT_EQ(alerts[0].at(2), "it is a device, not a file");
            EXPECT_EQ(std::filesystem::read_symlink(PrefsFile()), device);
            EXPECT_TRUE(std::filesystem::is_character_file(device));
            EXPECT_FALSE(std::filesystem::exists(root / "zero.corrupt"));
        }
    }
}

// A file that exists but cannot be read is no missing file: taken as one, the
// first save replaced it and everything else it held was lost.
TEST_F(PrefsModuleTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    const std::string original = "Kept = all of it\nGUI =\n{\n\tTavikDlg = 1 2 3 4\n}\n";
    struct Case
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        std::function<void(const std::filesystem::path&)> mend;
        const char* reason;
    } cases[] = {
        {"no_read_permission", [](const auto& file) { ::chmod(file.c_str(), 0200); },
         [](const auto& file) { ::chmod(file.c_str(), 0600); }, "Permission denied"},
        {"link_loop",
         [](const auto& file)
         {
             std::filesystem::rename(file, file.string() + ".real");
             std::filesystem::create_symlink(file.filename().string() + ".loop", file);
             std::filesystem::create_symlink(file.filename(), file.string() + ".loop");
         },
         [](const auto& file)
         {
             std::filesystem::remove(file.string() + ".loop");
             std::filesystem::remove(file);
             std::filesystem::rename(file.string() + ".real", file);
         },
         "Too many levels of symbolic links"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(configDir);
        WriteFile(PrefsFile(), original);
        c.spoil(PrefsFile());
        {
            PermissionsBind bind;
            if (!bind.Binds())
                GTEST_SKIP() << "permissions do not bind the super-user here";
            Start();
            EXPECT_TRUE(Read("Kept").empty()) << "defaults are used";
            const auto alerts = AlertsOfIdleTicks(3);
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0], (std::vector<std::string>{kUnreadable, PrefsFile().string(), c.reason}));

            Write("Fresh", "1");
            Send(MsgPrefsSave, -1);
            Send(MsgIdle);
            Send(MsgIdle);
            EXPECT_TRUE(Alerts(Send(MsgPrefsSave, -1)).empty()) << "told once";
            ASSERT_EQ(Read("Fresh").size(), 1u) << "changes are kept in memory";
            Stop();
        }
        c.mend(PrefsFile());
        EXPECT_EQ(ReadFile(PrefsFile()), original);
        int others = 0;
        for (const auto& entry : std::filesystem::directory_iterator(configDir))
            others += entry.path() == PrefsFile() ? 0 : 1;
        EXPECT_EQ(others, 0) << "no copy, no temporary file";
        std::filesystem::remove_all(configDir);
    }
}

// Users of a group share a folder: one's preferences file may be reached by another's, through a
// link or in a configuration folder both use. The folder lets a rename replace the file, and a
// save took it over (its owner could no longer read it). A file that is not the user's own is
// read, never replaced whatever its mode, and the user is told once that changes are not kept.
const char kNotWritable[] = "The preferences file %1 cannot be written (%2). Its settings are used, but "
                            "changes are not kept, and the file is left as it is.";

TEST_F(PrefsModuleTest, AnotherUsersFileIsReadAndNeverReplacedWhateverItsMode)
{
    const passwd* other = ::getpwnam("nobody");
    if (::geteuid() != 0 || !other)
        GTEST_SKIP() << "a file of another user needs the super-user and the user nobody to make it";
    const std::string theirs = "Team = settings of another user\nGUI =\n{\n\tTavikDlg = 1 2 3 4\n}\n";
    enum Where
    {
        ThroughALink,      // config/Preferences.txt -> ../group/team-prefs.txt
        InASharedFolder,   // the configuration folder is the group's
        AppearsAfterStart, // the same, the file made while the program runs
        MovedInAfterStart, // the same, the file made elsewhere and moved in while the program runs
    };
    struct Case
    {
        const char* name;
        Where where;
        mode_t mode;
        // The test's rights bind as an ordinary user's of the group (root's group 0, which may
        // write a group-writable file); else the super-user's, which may write any file.
        bool bound;
    } cases[] = {
        {"through_a_link_into_a_group_folder", ThroughALink, 0644, true},
        {"in_a_shared_configuration_folder", InASharedFolder, 0644, true},
        {"made_in_the_shared_folder_after_the_start", AppearsAfterStart, 0644, true},
        {"group_writable_through_a_link", ThroughALink, 0664, true},
        {"group_writable_in_a_shared_configuration_folder", InASharedFolder, 0664, true},
        {"group_writable_made_in_the_shared_folder_after_the_start", AppearsAfterStart, 0664, true},
        {"group_writable_moved_into_the_shared_folder_after_the_start", MovedInAfterStart, 0664, true},
        {"group_writable_in_a_shared_folder_for_the_super_user", InASharedFolder, 0664, false},
        {"read_only_through_a_link_for_the_super_user", ThroughALink, 0644, false},
        {"moved_in_after_the_start_for_the_super_user", MovedInAfterStart, 0664, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(configDir);
        std::filesystem::remove_all(root / "group");
        // The group's folder: the other user's, writable by the group (this user's group 0).
        const auto group = c.where == ThroughALink ? root / "group" : configDir;
        std::filesystem::create_directories(group);
        std::filesystem::create_directories(configDir);
        ASSERT_EQ(::chown(group.c_str(), other->pw_uid, 0), 0);
        ASSERT_EQ(::chmod(group.c_str(), 02775), 0);
        const auto file = c.where == ThroughALink ? group / "team-prefs.txt" : PrefsFile();
        // Made in the test's root, beside the shared folder, to be moved in.
        const auto elsewhere = root / "their-prefs.txt";
        const auto makeTheirs = [&](const std::filesystem::path& at)
        {
            // Given away last: only the owner may change the mode while the test's rights bind.
            WriteFile(at, theirs);
            ASSERT_EQ(::chmod(at.c_str(), c.mode), 0);
            ASSERT_EQ(::chown(at.c_str(), other->pw_uid, 0), 0);
        };
        if (c.where == MovedInAfterStart)
            makeTheirs(elsewhere);
        else if (c.where != AppearsAfterStart)
            makeTheirs(file);
        if (c.where == ThroughALink)
            std::filesystem::create_symlink("../group/team-prefs.txt", PrefsFile());
        std::vector<std::vector<std::string>> alerts;
        {
            std::optional<PermissionsBind> bind;
            if (c.bound)
            {
                bind.emplace();
                if (!bind->Binds())
                    GTEST_SKIP() << "permissions do not bind the super-user here";
            }
            Start();
            // The start reads the update-check settings and asks for a save of what it read.
            for (const char* key : {"UpdateCheck/UpdateIntervalEnabled", "UpdateCheck/UpdateInterval"})
                if (const auto answer = Read(key); !answer.empty())
                    Send(MsgPrefsGetSet, -1, 1, answer.at(0).text.c_str());
            alerts = Alerts(Send(MsgPrefsSave, -1));
            if (c.where == AppearsAfterStart)
                makeTheirs(file);
            else if (c.where == MovedInAfterStart)
                std::filesystem::rename(elsewhere, file);
            else
            {
                ASSERT_EQ(Read("Team").size(), 1u) << "the file's settings are used";
                EXPECT_EQ(Read("GUI/TavikDlg").at(0).text, "GUI/TavikDlg = 1 2 3 4");
            }
            for (const auto& alert : AlertsOfIdleTicks(2))
                alerts.push_back(alert);
            Write("Mine", "1");
            for (const auto& alert : Alerts(Send(MsgPrefsSave, -1)))
                alerts.push_back(alert);
            for (const auto& alert : AlertsOfIdleTicks(3))
                alerts.push_back(alert);
            Write("Mine", "2");
            for (const auto& alert : Alerts(Send(MsgPrefsSave, -1)))
                alerts.push_back(alert);
            ASSERT_EQ(Read("Mine").size(), 1u);
            EXPECT_EQ(Read("Mine").at(0).text, "Mine = 2") << "changes are kept in memory";
            Stop();
        }
        ASSERT_EQ(alerts.size(), 1u) << Trace();
        EXPECT_EQ(alerts[0],
                  (std::vector<std::string>{kNotWritable, file.string(), "it is another user's file"}));
        EXPECT_EQ(ReadFile(file), theirs);
        struct stat info;
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, other->pw_uid);
        EXPECT_EQ(info.st_gid, 0u);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        if (c.where == ThroughALink)
        {
            EXPECT_TRUE(std::filesystem::is_symlink(PrefsFile()));
        }
        for (const auto& folder : {group, configDir})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                EXPECT_TRUE(entry.path() == file || entry.path() == PrefsFile())
                    << "left behind: " << entry.path();
    }
}

// A start changes nothing when it writes back the settings it read: the file is not written again
// (a new file of the same content would be this user's, whoever's it was).
TEST_F(PrefsModuleTest, ASaveOfUnchangedSettingsWritesNothing)
{
    std::filesystem::create_directories(configDir);
    const std::string mine = "UpdateCheck =\n{\n\tUpdateIntervalEnabled = 1\n\tUpdateInterval = 7\n}\n";
    WriteFile(PrefsFile(), mine);
    struct stat before;
    ASSERT_EQ(::stat(PrefsFile().c_str(), &before), 0);
    Start();
    Write("UpdateCheck/UpdateIntervalEnabled", "1");
    Write("UpdateCheck/UpdateInterval", "7");
    EXPECT_TRUE(Alerts(Send(MsgPrefsSave, -1)).empty());
    EXPECT_TRUE(AlertsOfIdleTicks(3).empty());
    Stop();
    struct stat after;
    ASSERT_EQ(::stat(PrefsFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(ReadFile(PrefsFile()), mine);
}

TEST_F(PrefsModuleTest, ADamagedFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
    std::filesystem::create_directories(configDir);
    const std::string damaged = "A = 1\n}\nB = 2\n";
    WriteFile(PrefsFile(), damaged);
    {
        PermissionsBind bind;
        if (!bind.Binds())
            GTEST_SKIP() << "permissions do not bind the super-user here";
        ::chmod(configDir.c_str(), 0555);
        Start();
        ::chmod(configDir.c_str(), 0755);
        // The folder is writable again: only the module's own guard keeps the file now.
        const auto alerts = AlertsOfIdleTicks(2);
        ASSERT_EQ(alerts.size(), 1u);
        ASSERT_EQ(alerts[0].size(), 3u);
        EXPECT_EQ(alerts[0][0], kUnreadable);
        EXPECT_EQ(alerts[0][2], "Unexpected \"}\" in line 2; it cannot be moved aside: Permission denied");
        Write("Fresh", "1");
        Send(MsgPrefsSave, -1);
        AlertsOfIdleTicks(2);
        Stop();
    }
    EXPECT_EQ(ReadFile(PrefsFile()), damaged);
    EXPECT_FALSE(std::filesystem::exists(configDir / "Preferences.txt.corrupt"));
    EXPECT_NE(Trace().find("left alone, not written"), std::string::npos);
}

TEST_F(PrefsModuleTest, SomethingInTheWayOfTheFileIsToldOnceAndLeftAlone)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::filesystem::path& root)> block;
        std::string configFolder;
        const char* text;
        std::string argument;
    } cases[] = {
        {"folder_in_the_files_place",
         [](const auto& root)
         {
             std::filesystem::create_directories(root / "a" / "Preferences.txt");
             WriteFile(root / "a" / "Preferences.txt" / "inside.txt", "keep");
         },
         "a", kFolderInTheWay, "a/Preferences.txt"},
        {"file_in_the_folders_place", [](const auto& root) { WriteFile(root / "b", "keep"); }, "b",
         kFileInTheWay, "b"},
        {"file_further_up", [](const auto& root) { WriteFile(root / "c", "keep"); }, "c/config",
         kFileInTheWay, "c"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.block(root);
        ::setenv("TAVIK_CONFIG_DIR", (root / c.configFolder).c_str(), 1);
        Start();
        auto alerts = AlertsOfIdleTicks(2);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0], (std::vector<std::string>{c.text, (root / c.argument).string()}));

        Write("A", "1");
        EXPECT_TRUE(Alerts(Send(MsgPrefsSave, -1)).empty());
        EXPECT_TRUE(AlertsOfIdleTicks(3).empty());
        ASSERT_EQ(Read("A").size(), 1u);
        Stop();
        EXPECT_EQ(ReadFile(std::filesystem::is_directory(root / c.argument) ? root / c.argument / "inside.txt"
                                                                            : root / c.argument),
                  "keep");
    }
}

TEST_F(PrefsModuleTest, ASaveThatFailsLaterIsToldWhenItFailsAndOnlyOnce)
{
    Start();
    EXPECT_TRUE(AlertsOfIdleTicks(2).empty());
    // The folder turns up in the file's place while the program runs.
    std::filesystem::create_directories(PrefsFile() / "sub");
    Write("A", "1");
    const auto first = Alerts(Send(MsgPrefsSave, -1));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (std::vector<std::string>{kFolderInTheWay, PrefsFile().string()}));
    Write("A", "2");
    EXPECT_TRUE(Alerts(Send(MsgPrefsSave, -1)).empty());
    EXPECT_TRUE(AlertsOfIdleTicks(3).empty());
    EXPECT_TRUE(std::filesystem::is_directory(PrefsFile() / "sub"));
}

TEST_F(PrefsModuleTest, TemporaryFilesOfInterruptedSavesAreRemovedAtStart)
{
    std::filesystem::create_directories(configDir);
    WriteFile(PrefsFile(), "A = 1\n");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {".Preferences.txt.tavik-tmp-Ab12Cd", ".Preferences.txt.tavik-tmp-xyzXYZ"})
    {
        WriteFile(configDir / name, "A = half");
        std::filesystem::last_write_time(configDir / name, old);
    }
    // Another instance may be saving right now.
    WriteFile(configDir / ".Preferences.txt.tavik-tmp-Young1", "A = being written");
    Start();
    // Removed on a worker once the file is read, and said on an idle tick after.
    const std::string removed = "prefs: 2 temporary files of interrupted saves removed";
    TickUntil({}, [&](const std::vector<Received>&) { return Trace().find(removed) != std::string::npos; });
    EXPECT_FALSE(std::filesystem::exists(configDir / ".Preferences.txt.tavik-tmp-Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(configDir / ".Preferences.txt.tavik-tmp-xyzXYZ"));
    EXPECT_TRUE(std::filesystem::exists(configDir / ".Preferences.txt.tavik-tmp-Young1"));
    EXPECT_EQ(Read("A").at(0).text, "A = 1");
    EXPECT_TRUE(AlertsOfIdleTicks(2).empty());
}

// Users keep their preferences elsewhere (a synchronised folder) through a
// link: a save once replaced the link by a plain file.
TEST_F(PrefsModuleTest, ALinkInTheFilesPlaceIsReadAndWrittenThrough)
{
    const auto shared = root / "shared";
    std::filesystem::create_directories(shared);
    std::filesystem::create_directories(configDir);
    WriteFile(shared / "prefs.txt", "A = 1\n");
    std::filesystem::create_symlink("../shared/prefs.txt", PrefsFile());

    Start();
    EXPECT_EQ(Read("A").at(0).text, "A = 1");
    Write("B", "2");
    Send(MsgPrefsSave, -1);
    EXPECT_TRUE(std::filesystem::is_symlink(PrefsFile()));
    const std::string saved = ReadFile(shared / "prefs.txt");
    EXPECT_NE(saved.find("A = 1"), std::string::npos);
    EXPECT_NE(saved.find("B = 2"), std::string::npos);
    Stop();

    // Damage behind the link is kept beside the file it leads to.
    WriteFile(shared / "prefs.txt", "A = 1\n}\n");
    Start();
    const auto alerts = AlertsOfIdleTicks(2);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].at(1), (shared / "prefs.txt.corrupt").string());
    Write("C", "3");
    Send(MsgPrefsSave, -1);
    EXPECT_TRUE(std::filesystem::is_symlink(PrefsFile()));
    EXPECT_NE(ReadFile(shared / "prefs.txt").find("C = 3"), std::string::npos);
    EXPECT_EQ(ReadFile(shared / "prefs.txt.corrupt"), "A = 1\n}\n");
}

} // namespace

namespace
{
// The generation a saved file holds whole, or -1 with why not. A save holds
// generation n in front, a payload that only generation n has, and n again at
// the end (the child program writes them so).
long WholeGeneration(const std::filesystem::path& file, std::string& why)
{
    VDDataBase db;
    try
    {
        db.ReadFromFile(VDFileSpec(file.c_str()));
    }
    catch (const VDError& e)
    {
        why = std::string("does not read: ") + (e.message ? e.message : "");
        return -1;
    }
    const std::string generation = db.FindString("Generation").c_str();
    const std::string tail = db.FindString("Tail").c_str();
    const std::string payload = db.FindString("Payload").c_str();
    if (generation.empty() || generation != tail)
    {
        why = "generation " + generation + " ends with " + tail;
        return -1;
    }
    const long n = std::stol(generation);
    std::string expected;
    while (expected.size() < 150000 + static_cast<size_t>(n % 7) * 10000)
        expected += generation + ' ';
    // The database keeps values without their trailing blank.
    if (payload + ' ' != expected && payload != expected)
    {
        why = "payload of generation " + generation + " cut at " + std::to_string(payload.size());
        return -1;
    }
    return n;
}
} // namespace

// A child process saves the preferences over and over and is killed with
// SIGKILL at random moments, 200 times, each time restarting from the file the
// last one left: the file always reads back whole, the old or the new content.
// The child is a small program of its own (a fresh process, not a fork, so
// that no thread of the tests before it is cut in half).
TEST_F(PrefsModuleTest, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewFileWhole)
{
    std::mt19937 random(4040);
    long lastSeen = -1;
    long generation = 0;
    int killedMidway = 0;
    const char* childProgram = TAVIK_PREFS_KILL_CHILD;
    for (int round = 0; round < 200; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const long first = generation;
        const std::string firstArgument = std::to_string(first);
        const std::string readyArgument = std::to_string(ready[1]);
        const pid_t child = fork();
        if (child == 0)
        {
            close(ready[0]);
            execl(childProgram, childProgram, firstArgument.c_str(), readyArgument.c_str(),
                  static_cast<char*>(nullptr));
            _exit(5);
        }
        ASSERT_GT(child, 0);
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child saved nothing";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % kKillWindowMicroseconds));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        std::string why;
        const long found = WholeGeneration(PrefsFile(), why);
        ASSERT_GE(found, first) << why;
        ASSERT_GE(found, lastSeen);
        killedMidway += found > first;
        lastSeen = found;
        generation = found + 1;
    }
    // Damage would have been moved aside by the next start.
    for (const auto& entry : std::filesystem::directory_iterator(configDir))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
    EXPECT_GT(killedMidway, 0) << "no child got past its first save";
}

namespace
{
// A second copy of the program on the same configuration folder: the preferences and the recent
// files, on a router of its own.
class OtherCopy
{
public:
    OtherCopy()
    {
        std::vector<std::unique_ptr<AppLibModule>> modules;
        modules.push_back(std::make_unique<PrefsModule>(router));
        modules.push_back(std::make_unique<RecentFilesModule>(router));
        router.SetUIFunc(&Ignore);
        EXPECT_EQ(router.Init("Tavik", AppLibConfig::FromEnvironment(), std::move(modules)), 0);
    }
    ~OtherCopy() { router.DeInit(); }
    void Call(int32_t code, int64_t target = -1, int64_t value = 0, const char* text = "")
    {
        router.CallApp(code, 0, text, value, target);
    }

private:
    static int32_t Ignore(int32_t, int64_t, const char*, int64_t, int64_t) { return 0; }
    AppLibRouter router;
};

struct CopyStep
{
    bool first; // the copy started by the test's library, else the other one
    enum
    {
        Set,
        Use,
        Forget,
        Save
    } what;
    const char* key; // Set: the key; Use and Forget: the file's name
    const char* value;
};

// Both copies start from the same file, then change, use and save in turns.
const CopyStep kInterleavedSteps[] = {
    {true, CopyStep::Set, "GUI/TavikDlg", " 1 1 100 100"},
    {true, CopyStep::Use, "a.txt", ""},
    {false, CopyStep::Set, "GUI/ProfileMgr", " 500 0 300 200"},
    {false, CopyStep::Use, "b.txt", ""},
    {false, CopyStep::Forget, "old2.txt", ""},
    {true, CopyStep::Set, "GUI/Same", "first's"},
    {true, CopyStep::Save, "", ""},
    {false, CopyStep::Set, "GUI/Same", "other's"},
    {false, CopyStep::Save, "", ""},
    // The first copy saves again with a change of its own: the other's later value stays, and so
    // does its removal of a file the first still lists.
    {true, CopyStep::Set, "GUI/TavikDlg", " 2 2 100 100"},
    {true, CopyStep::Save, "", ""},
};

TEST_F(PrefsModuleTest, TwoCopiesOnOneFolderKeepEachOthersChanges)
{
    std::filesystem::create_directories(configDir);
    for (const char* name : {"old1.txt", "old2.txt", "a.txt", "b.txt"})
        WriteFile(root / name, "x");
    WriteFile(PrefsFile(), "GUI =\n{\n\tTavikDlg = \" 0 0 10 10\"\n\tOther = x\n}\nRecentFiles =\n{\n"
                           "\tMeasurementData =\n\t{\n\t\tFile = \"" +
                               (root / "old1.txt").string() + "\"\n\t\tFile = \"" +
                               (root / "old2.txt").string() + "\"\n\t}\n}\n");
    Start();
    OtherCopy other;
    const int64_t menu = 77;
    Send(MsgRecentFilesGet, -1, menu, "MeasurementData");
    other.Call(MsgRecentFilesGet, -1, menu, "MeasurementData");
    for (const CopyStep& step : kInterleavedSteps)
    {
        const std::string file = (root / step.key).string();
        const std::string set = std::string(step.key) + " = " + step.value;
        auto call = [&](int32_t code, int64_t value, const std::string& text)
        {
            if (step.first)
                Send(code, -1, value, text.c_str());
            else
                other.Call(code, -1, value, text.c_str());
        };
        switch (step.what)
        {
        case CopyStep::Set:
            call(MsgPrefsGetSet, 1, set);
            break;
        case CopyStep::Use:
            call(MsgRecentFileLoaded, 0, file);
            break;
        case CopyStep::Forget:
            call(MsgRecentFileRemove, 0, file);
            break;
        case CopyStep::Save:
            call(MsgPrefsSave, 0, "");
            break;
        }
    }

    VDDataBase db;
    db.ReadFromFile(VDFileSpec(PrefsFile().c_str()));
    EXPECT_STREQ(db.FindString("GUI/TavikDlg").c_str(), " 2 2 100 100");
    EXPECT_STREQ(db.FindString("GUI/ProfileMgr").c_str(), " 500 0 300 200");
    EXPECT_STREQ(db.FindString("GUI/Other").c_str(), "x");
    EXPECT_STREQ(db.FindString("GUI/Same").c_str(), "other's");
    std::vector<std::string> recent;
    int index = -1;
    if (VDDataBase* level = db.Find("RecentFiles/MeasurementData", index); level && index >= 0)
        if (VDDataBase* list = level->GetSubDataBase(index))
            for (int i = 0; i < list->GetCount(); ++i)
                recent.push_back(list->GetValue(i).c_str());
    // The other copy's save put its file in front of the first's, and left out the one it removed.
    const std::vector<std::string> expected = {(root / "b.txt").string(), (root / "a.txt").string(),
                                               (root / "old1.txt").string()};
    EXPECT_EQ(recent, expected);

    // Each copy offers the other's files from its next save on.
    const auto offered = Send(MsgRecentFilesGet, -1, menu, "MeasurementData");
    ASSERT_EQ(offered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(offered[i].text, expected[i]);
}
} // namespace
