// The library's answers to the Help menu's About and Save support data: each ends in a box that
// says what was done or why not, addressed to the window that asked.
#include "AppLibTestSupport.h"

#include <sys/stat.h>

#include "VDMessageCodes.h"
#include "shell/ShellModule.h"

using namespace applibtest;

namespace
{
const int64_t kWindow = 4242;

class ShellCommandsTest : public AppLibTest
{
protected:
    // The one box of the answers, checked to go to the window with the kind of box.
    std::string Box(const std::vector<Received>& answers, int64_t kind)
    {
        const std::vector<Received> boxes = WithCode(answers, MsgUIMessageBox, kWindow);
        EXPECT_EQ(boxes.size(), 1u);
        if (boxes.empty())
            return std::string();
        EXPECT_EQ(boxes[0].value, kind) << boxes[0].text;
        return boxes[0].text;
    }
    void SetPreference(const char* keyAndValue) { Send(MsgPrefsGetSet, 0, 1, keyAndValue); }
};

TEST_F(ShellCommandsTest, AboutNamesTheProgramItsVersionAndTheStandInLibrary)
{
    Start();
    const std::string text = Box(Send(MsgOpenHelp, kWindow), -1000);
    EXPECT_EQ(text.rfind(std::string("Tavik ") + kAppLibProgramVersion + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("Application library: the stand-in library"), std::string::npos) << text;
    EXPECT_STRNE(kAppLibProgramVersion, "");
}

TEST_F(ShellCommandsTest, SupportDataIsWrittenWithVersionSettingsAndTraceButNoSecrets)
{
    Start();
    SetPreference("GUI/TavikDlg = 200 50 1000 700");
    SetPreference("PrefsGlobalOptions/ProtectedModePassword = s3cret-record");
    const std::filesystem::path path = root / "Support data.txt";
    const std::string text = Box(Send(MsgSaveSupportData, kWindow, 0, path.c_str()), -1000);
    EXPECT_EQ(text, "The support data was saved in " + path.string() + ".");

    const std::string written = ReadFile(path);
    EXPECT_NE(written.find(std::string("Program version: ") + kAppLibProgramVersion), std::string::npos);
    EXPECT_NE(written.find("GUI/TavikDlg = 200 50 1000 700"), std::string::npos) << written;
    EXPECT_NE(written.find("PrefsGlobalOptions/ProtectedModePassword = (left out)"), std::string::npos);
    EXPECT_EQ(written.find("s3cret-record"), std::string::npos) << "a password record left the program";
    EXPECT_NE(written.find("[Trace]\n"), std::string::npos);
    // A document of the user's: readable as any new file is, never executable.
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0111, 0u);
}

TEST_F(ShellCommandsTest, SupportDataThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    Start();
    std::filesystem::create_directories(root / "folder");
    const struct
    {
        std::string path;
        std::string reason;
    } cases[] = {
        {(root / "missing" / "Support.txt").string(), "the folder " + (root / "missing").string() + " does not exist"},
        {(root / "folder").string(), "it is not a file"},
        {"Support.txt", "no full path was given"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::string text = Box(Send(MsgSaveSupportData, kWindow, 0, c.path.c_str()), -1002);
        EXPECT_EQ(text, "The support data could not be saved as " + c.path + ": " + c.reason + ".");
    }
    EXPECT_FALSE(std::filesystem::exists(root / "missing"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "folder"));
    EXPECT_TRUE(std::filesystem::is_empty(root / "folder"));
}
} // namespace
