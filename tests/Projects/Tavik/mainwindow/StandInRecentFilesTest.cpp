// Recent files across a restart: the main window with the real stand-in library file, the user
// chooses two profiles and saves a device link; the library is then closed and started again in
// the same configuration folder, and real right clicks on the file fields of a new window offer
// what the first run used and saved.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/combo.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include "../../applib/IccTestProfiles.h"
#include "StandInLibraryTest.h"
#include "controls/ControlAccessor.h"
#include <gmock/gmock.h>
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "shell/VDwxPrompts.h"
#include "shell/VDwxRecentFiles.h"
#include "shell/VDwxUIRequest.h"

namespace
{
struct ShownItem
{
    int id;
    std::string label;
    bool enabled;
};

class StandInRecentFilesTest : public StandInScreenAndPressTest
{
protected:
    void Pick(int id, const char* text) { PickIn(window, id, text); }
    void SetUp() override
    {
        StandInScreenAndPressTest::SetUp();
        previousPresenter = VDwxSetPopupMenuPresenter(
            [this](wxWindow* owner, wxMenu& menu)
            {
                shown.clear();
                for (wxMenuItem* item : menu.GetMenuItems())
                    if (!item->IsSeparator())
                        shown.push_back(
                            {item->GetId(), item->GetItemLabelText().ToStdString(), item->IsEnabled()});
                ++presented;
                for (const ShownItem& item : shown)
                    if (!choose.empty() && item.label == choose)
                        VDwxChoosePopupMenuEntry(owner, menu, item.id);
            });
    }

    void TearDown() override
    {
        VDwxSetPopupMenuPresenter(previousPresenter);
        VDwxSetModalDialogHook(nullptr);
        CloseWindow();
        StandInScreenAndPressTest::TearDown();
    }

    void OpenWindow()
    {
        window = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
        window->Move(0, 0);
        window->Show();
        tavik_test::RunPendingEvents();
    }

    void CloseWindow()
    {
        if (window)
            window->Destroy();
        window = nullptr;
        tavik_test::RunPendingEvents();
    }

    void ShowPage(int page)
    {
        window->ShowPage(page, 0);
        tavik_test::RunPendingEvents();
        // The machine's profiles are walked in idle ticks; the lists follow.
        Ticks(10);
    }

    // A real right click in the middle of the window (for a combo box: of its text); true when
    // a menu of the window was presented.
    bool RightClick(wxWindow* target)
    {
        if (auto* combo = dynamic_cast<wxComboCtrl*>(target); combo && combo->GetTextCtrl())
            target = combo->GetTextCtrl();
        window->Raise();
        tavik_test::RunPendingEvents();
        const int before = presented;
        const wxSize size = target->GetSize();
        wxUIActionSimulator simulator;
        simulator.MouseMove(target->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
        tavik_test::RunPendingEvents();
        simulator.MouseClick(wxMOUSE_BTN_RIGHT);
        const bool seen = tavik_test::WaitUntil([&] { return presented > before; });
        if (!seen)
            tavik_test::CloseOpenMenus(); // the toolkit's own menu, say
        tavik_test::RunPendingEvents();
        return seen;
    }

    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (const ShownItem& item : shown)
            labels.push_back(item.label);
        return labels;
    }

    VDwxTavik3Dlg* window = nullptr;
    VDwxPopupMenuPresenter previousPresenter;
    std::vector<ShownItem> shown;
    int presented = 0;
    std::string choose;
};

using ::testing::Contains;

TEST_F(StandInRecentFilesTest, FilesUsedAndSavedInOneRunAreOfferedInTheNext)
{
    OpenWindow();
    // Nothing used yet: a field without a "Load..." item says that it has no recent file
    // instead of opening an empty menu.
    ShowPage(22);
    ASSERT_TRUE(RightClick(window->GetBook()->GetPage(22)->FindWindow(11262)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].label, "No recent files");
    EXPECT_FALSE(shown[0].enabled);

    ShowPage(1);
    Pick(DLProfilesIds::SourceCombo, "Test sRGB");
    Pick(DLProfilesIds::DestinationCombo, "Test CMYK printer");
    window->ShowPage(3, 0);
    tavik_test::RunPendingEvents();
    ControlAccessor(window, DLSaveIds::NameField).SetString("Screen to press");
    const std::string saved = homeFolder.File("screen to press.icc");
    VDwxSetModalDialogHook(
        [&](wxDialog&, wxArrayString& paths, int&)
        {
            paths.Add(wxString::FromUTF8(saved.c_str()));
            return wxID_OK;
        });
    wxCommandEvent next(wxEVT_BUTTON, MainIds::NextButton);
    next.SetEventObject(window->FindWindow(MainIds::NextButton));
    window->FindWindow(MainIds::NextButton)->GetEventHandler()->ProcessEvent(next);
    tavik_test::RunPendingEvents();
    // The page is busy until the library has made, written and remembered the profile.
    EXPECT_TRUE(TickUntil(
        [&]
        { return std::filesystem::exists(saved) && window->FindWindow(MainIds::NextButton)->IsEnabled(); }));
    VDwxSetModalDialogHook(nullptr);
    ASSERT_TRUE(std::filesystem::exists(saved));

    // The program ends and starts again in the same configuration folder.
    CloseWindow();
    EngineAppDeInit();
    ASSERT_EQ(0, EngineAppInit("Tavik"));
    OpenWindow();
    ShowPage(1);

    // The source field offers both profiles used, with "Load..." first; choosing one is as
    // choosing it in the list.
    choose = "screen.icc";
    ASSERT_TRUE(RightClick(window->FindWindow(DLProfilesIds::SourceCombo)));
    choose.clear();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].id, int(VDwxRecentFilesMenu::kLoadId));
    EXPECT_THAT(Labels(), Contains("screen.icc"));
    EXPECT_THAT(Labels(), Contains("press.icc"));
    EXPECT_EQ(ControlAccessor(window, DLProfilesIds::SourceCombo).GetString(), "Test sRGB");
    EXPECT_EQ(ControlAccessor(window, DLProfilesIds::SourceSpaceText).GetString(), "RGB");

    ASSERT_TRUE(RightClick(window->FindWindow(DLProfilesIds::DestinationCombo)));
    EXPECT_THAT(Labels(), Contains("press.icc"));

    // The saved link is offered where device links are asked for.
    ShowPage(4);
    auto* existing = dynamic_cast<wxRadioButton*>(window->FindWindow(ELModeIds::ModifyExistingRadio));
    ASSERT_NE(existing, nullptr);
    existing->SetValue(true);
    wxCommandEvent mode(wxEVT_RADIOBUTTON, ELModeIds::ModifyExistingRadio);
    mode.SetEventObject(existing);
    mode.SetInt(1);
    existing->GetEventHandler()->ProcessEvent(mode);
    tavik_test::RunPendingEvents();
    window->Layout();
    tavik_test::RunPendingEvents();
    ASSERT_TRUE(window->FindWindow(ELModeIds::ExistingCombo)->IsShownOnScreen());
    ASSERT_TRUE(RightClick(window->FindWindow(ELModeIds::ExistingCombo)));
    EXPECT_THAT(Labels(), Contains("screen to press.icc"));
}
} // namespace
