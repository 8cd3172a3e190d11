// The profile viewer end to end: the real stand-in library reads LittleCMS's built-in sRGB profile
// from a file and the viewer window shows its tags, header, hex dump and curves.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <lcms2.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "MainWindowTestSupport.h"
#include "RealKey.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "graph/VDwxGraphPane.h"
#include "layout/VDwxBook.h"
#include "platform/PlatformShell.h"
#include "shell/VDwxEngine.h"
#include "shell/VDwxUIRequest.h"
#include "viewer/VDwxViewICCDialog.h"
#include "viewer/VDwxViewICCPanels.h"

namespace
{
// Stands in for the main window: opens a viewer on each announcement and notes the profile
// manager's id.
class ViewerOpener : public VDCommObject
{
public:
    // The manager's rows too: a user opens a viewer on a row once it is listed.
    bool AcceptMessage(const VDCommMessage& message) override
    {
        return VDCommObject::AcceptMessage(message) || (manager != 0 && message.TargetId == manager);
    }
    void HandleMessage(const VDCommMessage& message) override
    {
        if (message.Code == MsgICCViewOpen && message.Value > 0)
            viewers.push_back(VDwxViewICCDialog::Open(message.Value));
        else if (message.Code == MsgProfileMgrCreate && message.Value > 0)
            manager = message.Value;
        else if (message.Code == MsgProfileMgrRows && message.TargetId == manager)
            listed = !message.Text.IsEmpty();
    }
    std::vector<VDwxViewICCDialog*> viewers;
    int64_t manager = 0;
    bool listed = false;
};

class StandInViewerTest : public StandInProfilesTest
{
protected:
    StandInViewerTest() : StandInProfilesTest("sRGB-builtin.icc") {}
    void TearDown() override
    {
        for (VDwxViewICCDialog* viewer : opener.viewers)
            viewer->Destroy();
        tavik_test::RunPendingEvents();
        StandInProfilesTest::TearDown();
    }

    // The profile manager's first profile in a viewer of its own, as the manager's View opens it;
    // null when none opened.
    VDwxViewICCDialog* OpenViewer()
    {
        EngineCallApp(MsgProfileMgrCreate, 0, "", 0, 0);
        EXPECT_GT(opener.manager, int64_t(1) << 32);
        // The walk runs on the library's worker: the row is there once it has reported, and the
        // viewer once its file has been read on another.
        EXPECT_TRUE(TickUntil([&] { return opener.listed; }));
        EngineCallApp(MsgICCViewOpen, 0, " 0", 0, opener.manager);
        EXPECT_TRUE(TickUntil([&] { return !opener.viewers.empty(); }));
        return opener.viewers.size() == 1 ? opener.viewers[0] : nullptr;
    }

    ViewerOpener opener;
};

// A desktop without an opener (no xdg-open, as on a bare system).
int NoOpener(const std::vector<std::string>&, int, int* error)
{
    *error = ENOENT;
    return -1;
}

// Help in the viewer, by F1 on the shown window and by its Help menu entry, on a desktop without
// an opener: each says on the viewer, as the main window's Help entries do, which help could not
// open and why.
TEST_F(StandInViewerTest, HelpByF1AndByTheMenuSaysWhyItDoesNotOpen)
{
    main_window_test::ProgramStrings strings;
    layout_test::InProgramFolder programFolder;
    // Put back however the test ends.
    struct Desktop
    {
        PlatformShellLauncher previous = PlatformSetShellLauncher(&NoOpener);
        ~Desktop()
        {
            VDwxSetMessageBoxHook(nullptr);
            PlatformSetShellLauncher(previous);
        }
    } desktop;
    std::vector<std::pair<wxWindow*, std::string>> boxes;
    VDwxSetMessageBoxHook(
        [&boxes](wxWindow* parent, const VDString& message, const VDString&, long, const wxPoint&,
                 const VDString&)
        {
            boxes.emplace_back(parent, message.c_str());
            return int(wxID_OK);
        });
    VDwxViewICCDialog* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->SetSize(760, 600);
    ASSERT_TRUE(tavik_test::WaitUntil([&] { return viewer->IsShownOnScreen(); }));
    ASSERT_TRUE(tavik_test::Activate(viewer));
    const auto expectBox = [&](const char* how)
    {
        SCOPED_TRACE(how);
        tavik_test::WaitUntil([&] { return !boxes.empty(); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, viewer) << "the box belongs to the viewer";
        EXPECT_NE(boxes[0].second.find("the help (QuickStart.html)"), std::string::npos) << boxes[0].second;
        EXPECT_NE(boxes[0].second.find("xdg-utils"), std::string::npos) << boxes[0].second;
        boxes.clear();
    };

    tavik_test::PressOnKeyboard(XK_F1);
    expectBox("F1");

    // The entry the library put in the viewer's Help menu, chosen in the open menu by the keyboard.
    wxMenuBar* bar = viewer->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int help = bar->FindMenu("Help");
    ASSERT_NE(help, wxNOT_FOUND);
    ASSERT_EQ(bar->GetMenu(size_t(help))->GetMenuItemCount(), 1u);
    EXPECT_EQ(bar->GetMenu(size_t(help))->FindItemByPosition(0)->GetId(), MsgICCViewHelp);
    tavik_test::OpenMenuBarMenu(bar, size_t(help));
    ASSERT_TRUE(tavik_test::CaptureOpenMenu().IsOk());
    tavik_test::PressOnKeyboard(XK_Down);
    tavik_test::PressOnKeyboard(XK_Return);
    expectBox("the menu");
    tavik_test::CloseOpenMenus();
}

TEST_F(StandInViewerTest, TheViewerListsTheTagsOfTheBuiltInSRGBProfileWrittenToAFile)
{
    VDwxViewICCDialog* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->SetSize(760, 600);
    tavik_test::RunPendingEvents();

    wxListCtrl* list = viewer->GetTagList();
    ASSERT_EQ(list->GetItemCount(), tagCount + 1);
    EXPECT_EQ(list->GetItemText(0, 1), "header");
    bool trc = false;
    for (int row = 1; row <= tagCount; ++row)
        trc = trc || list->GetItemText(row, 1) == "rTRC";
    EXPECT_TRUE(trc);
    EXPECT_NE(viewer->GetTitle().Find("sRGB-builtin.icc"), wxNOT_FOUND);

    // The header page is shown first, with the profile's fields.
    ASSERT_EQ(viewer->GetPages().size(), 1u);
    auto* header = dynamic_cast<wxVDViewICCTextPanel*>(viewer->GetPages()[0]);
    ASSERT_NE(header, nullptr);
    EXPECT_NE(header->GetTextControl()->GetValue().Find("mntr"), wxNOT_FOUND);
    viewer->Raise();
    tavik_test::RunPendingEvents();
    tavik_test::SaveScreenshot(viewer, tavik_test::ScreenshotFolder() + "/ViewICCStandInHeader.png");

    // A click on the red tone curve's row draws it; the hex view shows its bytes.
    long trcRow = -1;
    for (long row = 1; row <= tagCount; ++row)
        if (list->GetItemText(row, 1) == "rTRC")
            trcRow = row;
    list->SetItemState(trcRow, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    tavik_test::RunPendingEvents();
    auto* curve = dynamic_cast<wxVDViewICCGraphPanel*>(viewer->GetPages().back());
    ASSERT_NE(curve, nullptr);
    EXPECT_NE(std::string(curve->GetGraphPane()->GetScript().c_str()).find(" l 1.000000 1.0000"),
              std::string::npos);
    tavik_test::SaveScreenshot(viewer, tavik_test::ScreenshotFolder() + "/ViewICCStandInCurve.png");

    EngineCallApp(MsgICCViewChoiceSelect, 0, "", 1, viewer->VDCommObject::GetId());
    auto* hex = dynamic_cast<wxVDViewICCHexDumpPanel*>(viewer->GetPages().back());
    ASSERT_NE(hex, nullptr);
    EXPECT_TRUE(hex->GetTextControl()->GetValue().StartsWith("00000000  70 61 72 61"));
    tavik_test::RunPendingEvents();
    tavik_test::SaveScreenshot(viewer, tavik_test::ScreenshotFolder() + "/ViewICCStandInHex.png");

    // "Selected Tags" from the menu (the stand-in's command 5010): the library asks the window for its
    // selection and names it.
    long gtrcRow = -1;
    for (long row = 1; row <= tagCount; ++row)
        if (list->GetItemText(row, 1) == "gTRC")
            gtrcRow = row;
    list->SetItemState(gtrcRow, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    tavik_test::RunPendingEvents();
    const int kSelectedTags = 5010;
    ASSERT_NE(viewer->GetMenuBar()->FindItem(kSelectedTags), nullptr);
    wxCommandEvent choose(wxEVT_MENU, kSelectedTags);
    choose.SetEventObject(viewer);
    viewer->GetEventHandler()->ProcessEvent(choose);
    tavik_test::RunPendingEvents();
    auto* info = dynamic_cast<wxTextCtrl*>(viewer->FindWindow(10001));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetValue().StartsWith("2 tags selected (")) << info->GetValue();
    EXPECT_NE(info->GetValue().Find("rTRC"), wxNOT_FOUND) << info->GetValue();
    EXPECT_NE(info->GetValue().Find("gTRC"), wxNOT_FOUND) << info->GetValue();
}
} // namespace
