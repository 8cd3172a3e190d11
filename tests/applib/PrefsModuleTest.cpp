#include "AppLibTestSupport.h"

#include <sys/stat.h>

#include "VDDataBase.h"
#include "VDFileSpec.h"
#include "VDMessageCodes.h"

using namespace applibtest;

namespace
{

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
    const char* texts[] = {"PrefsGlobalOptions/ProtectedModePassword=secret-1", " = secret-2", "secret-3"};
    for (const char* text : texts)
        EXPECT_TRUE(Send(MsgPrefsGetSet, -1, 1, text).empty());
    EXPECT_TRUE(Send(MsgPrefsGetSet, -1, 2, "PrefsGlobalOptions/ProtectedModePassword = secret-4").empty());
    EXPECT_TRUE(Read("PrefsGlobalOptions/ProtectedModePassword").empty());
    EXPECT_TRUE(Read("PrefsGlobalOptions/ProtectedModePassword=secret-1").empty());
    const std::string trace = Trace();
    EXPECT_NE(trace.find("prefs: malformed request"), std::string::npos);
    EXPECT_EQ(trace.find("secret"), std::string::npos) << trace;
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

TEST_F(PrefsModuleTest, AnUnreadableFileIsMovedAsideAndNeverOverwritten)
{
    std::filesystem::create_directories(configDir);
    const std::string broken = "GUI = \n{\n\tTavikDlg = 1 2 3 4\n"; // no closing brace
    WriteFile(PrefsFile(), broken);
    Start();
    EXPECT_TRUE(Read("GUI/TavikDlg").empty());
    Write("Fresh", "1");
    Send(MsgPrefsSave, -1);
    EXPECT_EQ(ReadFile(configDir / "Preferences.txt.corrupt"), broken);
    EXPECT_NE(ReadFile(PrefsFile()).find("Fresh = 1"), std::string::npos);
    EXPECT_NE(Trace().find("not readable"), std::string::npos);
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

} // namespace
