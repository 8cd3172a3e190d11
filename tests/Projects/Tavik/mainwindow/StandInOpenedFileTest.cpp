// A file the user asks the program to open, with the main window on the real stand-in library:
// named on the command line (the program sends it as the window opens, on the home page) or asked
// for later from another page. A file that is refused is answered where the user is: an error box
// with its reason and the same sentence on the status line; the profile manager, shown later,
// says it as well.
#include <cstdlib>
#include <string>
#include <vector>

#include "../../applib/IccTestProfiles.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WorkflowPageTestSupport.h"
#include "controls/ControlAccessor.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "shell/VDwxUIRequest.h"

namespace
{
struct Box
{
    std::string message, caption;
};

class StandInOpenedFileTest : public StandInLibraryTest
{
protected:
    void SetUp() override
    {
        home.emplace("HOME", homeFolder.path);
        configHome.emplace("XDG_CONFIG_HOME", homeFolder.path + "/.config");
        profileDirs.emplace("TAVIK_PROFILE_DIRS", homeFolder.path + "/profiles");
        StandInLibraryTest::SetUp();
        VDwxSetMessageBoxHook(
            [this](wxWindow*, const VDString& message, const VDString& caption, long, const wxPoint&,
                   const VDString&)
            {
                boxes.push_back({message.c_str(), caption.c_str()});
                return int(wxID_OK);
            });
    }

    void TearDown() override
    {
        VDwxSetMessageBoxHook(nullptr);
        if (window)
            window->Destroy();
        tavik_test::RunPendingEvents();
        StandInLibraryTest::TearDown();
        profileDirs.reset();
        configHome.reset();
        home.reset();
    }

    void Open()
    {
        window = new page_test::TestMainWindow(nullptr);
        window->Show();
        tavik_test::RunPendingEvents();
        Ticks(2);
    }

    // The file as the program sends it: the command line's path, or the open request, to everybody.
    void AskToOpen(const std::string& path)
    {
        boxes.clear();
        window->SendToApp(VDCommMessage(MsgOpenFile, 0, 0, VDString(path.c_str()), 0));
        tavik_test::RunPendingEvents();
    }

    std::string Status() { return ControlAccessor(window, MainIds::StatusText).GetString().c_str(); }

    TempFolder homeFolder{"opened-home"};
    TempFolder files{"opened-files"};
    std::optional<tavik_test::EnvironmentScope> home, configHome, profileDirs;
    std::vector<Box> boxes;
    page_test::TestMainWindow* window = nullptr;
    tavik_test::TestApp<VDwxApp> app;
};
} // namespace

TEST_F(StandInOpenedFileTest, ARefusedFileIsAnsweredWithItsReasonWhereTheUserIs)
{
    const std::vector<uint8_t> whole = icctest::SRGBBytes();
    ASSERT_GT(whole.size(), 400u);
    std::vector<uint8_t> tagPastTheEnd = whole;
    ASSERT_TRUE(icctest::SetTagEntry(tagPastTheEnd, "desc", uint32_t(whole.size() - 8), 64));
    const size_t half = whole.size() / 2;
    const struct
    {
        const char* what;
        const char* name;
        std::string bytes;
        std::string told;
    } cases[] = {
        {"cut short", "truncated.icc", std::string(whole.begin(), whole.begin() + std::ptrdiff_t(half)),
         "\"truncated.icc\" was not opened: the file is cut short: it holds " + std::to_string(half) +
             " of the " + std::to_string(whole.size()) + " bytes its header declares."},
        {"a tag past the end", "tags.icc", std::string(tagPastTheEnd.begin(), tagPastTheEnd.end()),
         "\"tags.icc\" was not opened: the file cannot be read: "},
        {"not a profile", "notes.txt", "Not a profile, only a few words.\n",
         "\"notes.txt\" was not opened: the file is not an ICC profile."},
    };
    Open();
    ASSERT_EQ(window->GetCurrentPage(), MainPages::Home);
    // At the start, on the home page, as the command line names it; then asked for from a
    // workflow's page, once the profile manager has been shown.
    for (int later = 0; later < 2; ++later)
    {
        if (later)
        {
            window->ShowPage(MainPages::ProfileManager, 0);
            tavik_test::RunPendingEvents();
            Ticks(6);
            window->ShowPage(MainPages::SIProfiles, 0);
            tavik_test::RunPendingEvents();
            Ticks(2);
        }
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (later ? ", asked for later" : ", at the start"));
            const std::string path = files.File(c.name);
            ASSERT_TRUE(files.Put(c.name, c.bytes));
            AskToOpen(path);
            ASSERT_TRUE(TickUntil([&] { return !boxes.empty() && Status().rfind(c.told, 0) == 0; }))
                << boxes.size() << " boxes; the status line: " << Status();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].message.rfind(c.told, 0), 0u) << boxes[0].message;
            EXPECT_EQ(boxes[0].caption, "Error");
            EXPECT_EQ(Status(), boxes[0].message) << "the same sentence";
            Ticks(3);
            EXPECT_EQ(boxes.size(), 1u) << "told once";
        }
    }
    // The profile manager names the last file refused and why.
    window->ShowPage(MainPages::ProfileManager, 0);
    tavik_test::RunPendingEvents();
    ASSERT_TRUE(TickUntil(
        [&]
        {
            return ControlAccessor(window, ProfileMgrIds::DescriptionText).GetString() ==
                   "The file is not an ICC profile.";
        }))
        << ControlAccessor(window, ProfileMgrIds::DescriptionText).GetString().c_str();
}
