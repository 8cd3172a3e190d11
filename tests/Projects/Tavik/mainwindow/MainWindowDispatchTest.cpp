// The main window between the library and its pages: creation of the workflows' objects on
// their first page, the page history behind Back, Back and Next per page, which handler a
// library message reaches on which page, message boxes, the linearisation pages' messages,
// and a storm of random messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "FakeAppLib.h"
#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "MessageStorm.h"
#include "VDCommObject.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxUIRequest.h"
#include "viewer/VDwxViewICCDialog.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;

namespace
{
// The window with its page handlers recorded.
class RecordingWindow : public VDwxTavik3Dlg
{
public:
    RecordingWindow() : VDwxTavik3Dlg(nullptr, 0, "Tavik", true) {}
    std::vector<std::string> handled;

protected:
    void HandleDeviceLinkMessage(const VDCommMessage&) override { handled.push_back("DeviceLink"); }
    void HandleEditLinkMessage(const VDCommMessage&) override { handled.push_back("EditLink"); }
    void HandlePrinterProfileMessage(const VDCommMessage&) override { handled.push_back("Printer"); }
    void HandleSaveInkMessage(const VDCommMessage&) override { handled.push_back("SaveInk"); }
};

// The library's create codes and the objects it answers with.
const struct
{
    int32_t code;
    int n;
} kCreations[] = {{MsgDeviceLinkCreate, 1}, {MsgEditLinkCreate, 2},  {MsgPrinterProfileCreate, 3},
                  {MsgSaveInkCreate, 4},    {MsgLinearizeCreate, 5}, {MsgColorMatchCreate, 6},
                  {MsgProfileMgrCreate, 7}, {MsgDLUpdaterCreate, 8}, {MsgDLIterationCreate, 9}};

class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
        // Each create request is answered during the send with an object id above 2^32.
        for (const auto& creation : kCreations)
        {
            const int32_t code = creation.code;
            const int64_t id = FakeObjectId(creation.n);
            library.OnCode(code, [code, id](FakeAppLib& lib, const tavik_test::FakeSent& request) {
                if (request.TargetId == 0)
                    lib.SendToUI(VDCommMessage(code, 0, id));
            });
        }
        frame = new RecordingWindow;
        tavik_test::RunPendingEvents();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    int CreateRequests(int32_t code)
    {
        int n = 0;
        for (const auto& sent : library.SentWithCode(code))
            n += sent.TargetId == 0;
        return n;
    }
    void Send(int32_t code, int64_t target, int64_t value = 0, const char* text = "", int64_t value2 = 0)
    {
        library.SendToUI(VDCommMessage(code, target, value, text, value2));
    }

    layout_test::InProgramFolder folder;
    FakeAppLib library;
    // The program's application object: the library's requests to the window reach it.
    tavik_test::TestApp<VDwxApp> app;
    wxWeakRef<RecordingWindow> frame;
};

TEST_F(DispatchTest, WorkflowObjectsAreCreatedOnTheirFirstPageOnceWithTheirFullId)
{
    const struct
    {
        int page;
        int32_t code;
        int n;
    } cases[] = {{1, MsgDeviceLinkCreate, 1}, {4, MsgEditLinkCreate, 2},  {7, MsgPrinterProfileCreate, 3},
                 {12, MsgSaveInkCreate, 4},   {16, MsgLinearizeCreate, 5}, {15, MsgColorMatchCreate, 6},
                 {21, MsgDLUpdaterCreate, 8}, {22, MsgDLIterationCreate, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.page);
        frame->ShowPage(c.page, 0);
        frame->ShowPage(0, 0);
        frame->ShowPage(c.page, 0);
        EXPECT_EQ(CreateRequests(c.code), 1);
        EXPECT_EQ(frame->GetCurrentPage(), c.page);
    }
    EXPECT_EQ(frame->GetWorkflowObject(VDwxTavik3Dlg::DeviceLink), FakeObjectId(1));
    EXPECT_EQ(frame->GetWorkflowObject(VDwxTavik3Dlg::Linearization), FakeObjectId(5));
    EXPECT_EQ(frame->GetColorMatch().GetId(), FakeObjectId(6));
    EXPECT_EQ(frame->GetUpdater().GetId(), FakeObjectId(8));
    // The updater's new object is asked for its lists at once, by its full id.
    ASSERT_EQ(library.SentWithCode(MsgDLUpdaterLists).size(), 1u);
    EXPECT_EQ(library.SentWithCode(MsgDLUpdaterLists)[0].TargetId, FakeObjectId(8));
    // The page announcement after the creation already carries the new object's id.
    EXPECT_EQ(library.SentWithCode(MsgPageEnter).front().TargetId, FakeObjectId(1));
}

TEST_F(DispatchTest, TheProfileManagerAlsoCreatesTheDeviceLinkObjectOnlyWhenThereIsNone)
{
    frame->ShowPage(20, 0);
    EXPECT_EQ(CreateRequests(MsgProfileMgrCreate), 1);
    EXPECT_EQ(CreateRequests(MsgDeviceLinkCreate), 1);
    EXPECT_EQ(frame->GetProfileManager().GetId(), FakeObjectId(7));
}

// The profile manager gets its page's list events, text changes and idle rounds through the frame.
TEST_F(DispatchTest, TheProfileManagerPageReachesItsObject)
{
    frame->ShowPage(20, 0);
    VDwxProfileMgrObj& manager = frame->GetProfileManager();
    const int64_t id = manager.GetId();
    ASSERT_EQ(id, FakeObjectId(7));
    Send(MsgProfileMgrRows, id, 0, "");
    for (const char* row : {"a.icc\tmntr\tRGB\tXYZ", "b.icc\tprtr\tCMYK\tLab"})
        Send(MsgProfileMgrRows, id, 0, row);
    auto* list = dynamic_cast<wxListCtrl*>(frame->FindWindow(ProfileMgrIds::ProfileList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 2);

    library.ClearSent();
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, ProfileMgrIds::ProfileList);
    selected.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(selected);
    EXPECT_TRUE(library.SentWithCode(MsgProfileMgrSelection).empty());
    wxTheApp->ProcessIdle();
    ASSERT_EQ(library.SentWithCode(MsgProfileMgrSelection).size(), 1u);
    EXPECT_EQ(library.SentWithCode(MsgProfileMgrSelection)[0].Value, 1);
    EXPECT_EQ(library.SentWithCode(MsgProfileMgrSelection)[0].TargetId, id);
    // The toolkit widens the selection without a list event (Shift with an arrow key) after it
    // moved the focused row: the next idle round counts the rows.
    list->SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent focused(wxEVT_LIST_ITEM_FOCUSED, ProfileMgrIds::ProfileList);
    focused.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(focused);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(manager.GetSelectedCount(), 2);

    wxListEvent dragged(wxEVT_LIST_COL_END_DRAG, ProfileMgrIds::ProfileList);
    dragged.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(dragged);
    EXPECT_FALSE(manager.GetFitFirstColumn());

    // Typing into the search value marks it; the next layout pass sends it, once.
    Send(MsgProfileMgrFilterRow5, id, 1, "File name");
    Send(MsgProfileMgrFilterRow5, id, 1, "");
    auto* value = dynamic_cast<wxTextCtrl*>(frame->FindWindow(ProfileMgrIds::SearchValue));
    ASSERT_NE(value, nullptr);
    value->SetValue("abc");
    EXPECT_TRUE(manager.IsFilterValuePending());
    EXPECT_TRUE(library.SentWithCode(MsgProfileMgrFilterRow5).empty());
    Send(MsgProfileMgrSelection, id, -1, "b.icc");
    ASSERT_EQ(library.SentWithCode(MsgProfileMgrFilterRow5).size(), 1u);
    EXPECT_EQ(library.SentWithCode(MsgProfileMgrFilterRow5)[0].Text, "abc");
}

// A library that answers a create request with no object (value below 1) would have the page
// shown again, which asks again: the request in flight stops that.
TEST_F(DispatchTest, AnAnswerWithoutObjectDoesNotAskAgainWithoutEnd)
{
    library.OnCode(MsgProfileMgrCreate, [](FakeAppLib& lib, const tavik_test::FakeSent&) {
        lib.SendToUI(VDCommMessage(MsgProfileMgrCreate, 0, 0));
    });
    library.OnCode(MsgOpenHelp, [](FakeAppLib& lib, const tavik_test::FakeSent& request) {
        lib.SendToUI(VDCommMessage(MsgOpenHelp, 0, request.Value, request.Text.c_str()));
    });
    frame->ShowPage(20, 0);
    EXPECT_LE(CreateRequests(MsgProfileMgrCreate), 2);
    EXPECT_EQ(frame->GetCurrentPage(), 20);
    Send(MsgOpenHelp, 0, 1, "topic");
    EXPECT_EQ(library.SentWithCode(MsgOpenHelp).size(), 1u);
}

TEST_F(DispatchTest, HistoryKeepsTheFiftyNewestPagesWithTheReprofilingBit)
{
    frame->ShowPage(7, VDwxTavik3Dlg::kReprofilingMode);
    frame->ShowPage(8, VDwxTavik3Dlg::kReprofilingMode);
    frame->ShowPage(8, 0); // the same page records nothing
    const VDArray<int32_t>& history = frame->GetPageHistory();
    ASSERT_EQ(history.GetCount(), 2);
    EXPECT_EQ(history.GetAt(1), 7 | 0x100);

    EXPECT_EQ(frame->PopPageHistory(), 7);
    EXPECT_TRUE(frame->GetModeFlags() & VDwxTavik3Dlg::kReprofilingMode);
    EXPECT_EQ(frame->PopPageHistory(), 0);
    EXPECT_FALSE(frame->GetModeFlags() & VDwxTavik3Dlg::kReprofilingMode);
    // An empty history gives the home page and leaves the mode alone.
    frame->ShowPage(12, 0);
    while (frame->GetPageHistory().GetCount() > 0)
        frame->PopPageHistory();
    EXPECT_EQ(frame->PopPageHistory(), 0);

    for (int i = 0; i < 60; ++i)
        frame->ShowPage(1 + i % 3, 0);
    EXPECT_EQ(frame->GetPageHistory().GetCount(), 50);
    // Back itself is not recorded.
    frame->SetRecordHistory(false);
    frame->ShowPage(frame->PopPageHistory(), frame->GetModeFlags());
    EXPECT_EQ(frame->GetPageHistory().GetCount(), 49);
}

TEST_F(DispatchTest, BackAndNextFollowThePage)
{
    main_window_test::ScopedStrings strings({{"BackButton", "Back"}, {"NextButton", "Next"},
                                             {"DLSaveButton", "Save link"}, {"ICCSaveButton", "Save profile"}});
    const struct
    {
        int page;
        bool backShown, backEnabled, nextShown;
        const char* next;
    } cases[] = {
        {1, true, true, true, "Next"},
        {2, true, true, true, "Next"},
        {3, true, true, true, "Save link"},
        // Back on a page whose label the button had before: it takes that label again.
        {2, true, true, true, "Next"},
        {11, true, true, true, "Save profile"},
        {0, false, false, false, nullptr},
        {19, true, true, false, nullptr},
        {20, true, true, false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.page);
        frame->ShowPage(c.page, 0);
        wxWindow* back = frame->FindWindow(MainIds::BackButton);
        wxWindow* next = frame->FindWindow(MainIds::NextButton);
        EXPECT_EQ(back->IsShown(), c.backShown);
        if (c.backShown)
        {
            EXPECT_EQ(back->IsEnabled(), c.backEnabled);
        }
        EXPECT_EQ(next->IsShown(), c.nextShown);
        if (c.next)
        {
            EXPECT_EQ(next->GetLabel(), c.next);
        }
    }
    // Next on the device-link pages waits for both profiles.
    frame->ShowPage(1, 0);
    EXPECT_FALSE(frame->FindWindow(MainIds::NextButton)->IsEnabled());
    // The first page of a workflow with an empty history has nowhere to go back to; the
    // second page always has.
    while (frame->GetPageHistory().GetCount() > 0)
        frame->PopPageHistory();
    frame->SetRecordHistory(false);
    frame->ShowPage(1, 0);
    EXPECT_FALSE(frame->FindWindow(MainIds::BackButton)->IsEnabled());
    frame->ShowPage(2, 0);
    EXPECT_TRUE(frame->FindWindow(MainIds::BackButton)->IsEnabled());
}

// Which handler a message reaches: by the page shown and the message's target.
TEST_F(DispatchTest, MessagesReachTheWorkflowOfTheirTargetOnItsPages)
{
    frame->ShowPage(1, 0);
    frame->ShowPage(4, 0);
    frame->ShowPage(7, 0);
    const int64_t link = FakeObjectId(1), edit = FakeObjectId(2), printer = FakeObjectId(3);
    const struct
    {
        int page;
        int32_t code;
        int64_t target;
        std::vector<std::string> handlers;
    } cases[] = {
        {2, 4150, link, {"DeviceLink"}},
        {20, 4150, link, {"DeviceLink"}},
        // Another workflow's page: only the routing's codes for the target's workflow.
        {5, 4150, link, {}},
        {5, MsgSourceProfile, link, {"DeviceLink"}},
        // Target 0: every workflow whose object exists, for its own codes.
        {5, MsgEditLinkSourceProfiles, 0, {"EditLink"}},
        {5, 4052, 0, {}},
        {5, MsgRefresh, 0, {"DeviceLink", "EditLink", "Printer"}},
        {8, MsgProgress, printer, {"Printer"}},
        {8, 4150, edit, {}},
        // The home and batch pages pass nothing to a workflow.
        {0, MsgSourceProfile, link, {}},
        {19, MsgRefresh, printer, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " code " << c.code);
        frame->ShowPage(c.page, 0);
        frame->handled.clear();
        Send(c.code, c.target, 1, "x");
        EXPECT_EQ(frame->handled, c.handlers);
    }
}

// A close meant for a workflow object must not close the main window.
TEST_F(DispatchTest, ACloseForAnotherObjectLeavesTheWindowOpen)
{
    frame->ShowPage(1, 0);
    for (int page : {0, 19})
    {
        frame->ShowPage(page, 0);
        for (int32_t code : {MsgCloseWindow, MsgCloseApp})
        {
            Send(code, FakeObjectId(1));
            Send(code, FakeObjectId(77));
            tavik_test::RunPendingEvents();
            ASSERT_TRUE(frame);
            EXPECT_TRUE(frame->IsShown() || !frame->IsBeingDeleted());
            EXPECT_FALSE(frame->IsBeingDeleted());
        }
    }
}

TEST_F(DispatchTest, LinearisationMessagesAreBoundedByTheControls)
{
    frame->ShowPage(16, 0);
    frame->ShowPage(17, 0);
    frame->ShowPage(16, 0);
    const int64_t lin = FakeObjectId(5);
    // Presets: appended with their ids, selected by id, on both pages.
    Send(MsgProfileConfigurations, lin, 11, "A", -1);
    Send(MsgProfileConfigurations, lin, 12, "B", -1);
    Send(MsgProfileConfigurations, lin, 12, "", 0);
    EXPECT_EQ(std::string(ControlAccessor(frame, LINSelectIds::PresetChoice).GetString().c_str()), "B");
    EXPECT_EQ(ControlAccessor(frame, LINSettingsIds::PresetChoice).GetCount(), 2);
    // A library that appends for ever fills a choice no further than its limit.
    for (int i = 0; i < VDwxTavik3Dlg::kMaxChoiceItems + 50; ++i)
        Send(MsgProfileConfigurations, lin, i, "P", -1);
    EXPECT_EQ(ControlAccessor(frame, LINSelectIds::PresetChoice).GetCount(), VDwxTavik3Dlg::kMaxChoiceItems);

    // Patch counter: the second text joins the first; alone it does nothing.
    Send(3012, lin, 0, "");
    Send(3012, lin, 1, "9");
    EXPECT_EQ(std::string(ControlAccessor(frame, LINSelectIds::PatchCounter).GetString().c_str()), "");
    Send(3012, lin, 0, "3");
    Send(3012, lin, 1, "9");
    EXPECT_EQ(std::string(ControlAccessor(frame, LINSelectIds::PatchCounter).GetString().c_str()), "3 / 9");

    // Calculation mode items: a huge index adds nothing; a selection outside the list is left.
    ControlAccessor mode(frame, LINSettingsIds::CalcModeChoice);
    Send(MsgLinearizeCalculationMode, lin, 1, "Fine", 0);
    Send(MsgLinearizeCalculationMode, lin, 1, "Coarse", 1);
    Send(MsgLinearizeCalculationMode, lin, 1, "Huge", 2000000000);
    EXPECT_EQ(mode.GetCount(), 2);
    Send(MsgLinearizeCalculationMode, lin, 2, "1", 0);
    Send(MsgLinearizeCalculationMode, lin, 2, "99", 0);
    Send(MsgLinearizeCalculationMode, lin, 2, "-4", 0);
    EXPECT_EQ(mode.GetInt(), 1);
    // The protect-lights slider is held in its range; the field shows the text.
    auto* slider = dynamic_cast<wxSlider*>(frame->FindWindow(LINSettingsIds::ProtectLightsSlider));
    ASSERT_TRUE(slider);
    Send(MsgLinearizeCalculationMode, lin, 2, "7", 1);
    EXPECT_EQ(slider->GetValue(), std::max(slider->GetMin(), std::min(7, slider->GetMax())));
    Send(MsgLinearizeCalculationMode, lin, 2, "99999999", 1);
    EXPECT_EQ(slider->GetValue(), slider->GetMax());

    // Size and format choices.
    const struct
    {
        int32_t code;
        int value;
        int id;
        int selected;
    } choices[] = {{MsgProfileSize, -3, LINSaveIds::SizeChoice, 1},
                   {MsgProfileSize, -1, LINSaveIds::SizeChoice, 0},
                   {MsgProfileFormat, 4, LINSaveIds::FormatChoice, 1},
                   {MsgProfileFormat, 3, LINSaveIds::FormatChoice, 1},
                   {MsgProfileFormat, 2, LINSaveIds::FormatChoice, 0}};
    frame->ShowPage(18, 0);
    for (const auto& c : choices)
    {
        Send(c.code, lin, c.value);
        EXPECT_EQ(ControlAccessor(frame, c.id).GetInt(), c.selected) << c.code << " " << c.value;
    }
}

// Random messages on every page (100,000 in the full run, TAVIK_STORM_MESSAGES): codes the window
// knows and others, every kind of target, odd values and long or broken texts. Nothing may crash,
// assert or hang, and the memory left behind is bounded.
TEST_F(DispatchTest, AStormOfRandomMessagesOnEveryPage)
{
    for (int page : {1, 4, 7, 12, 15, 16, 20, 21, 22})
        frame->ShowPage(page, 0);
    // The boxes and dialogs it asks for are answered at once; the language it may switch is
    // dropped afterwards.
    main_window_test::ScopedStrings strings;
    int boxes = 0;
    VDwxSetMessageBoxHook([&boxes](wxWindow*, const VDString&, const VDString&, long, const wxPoint&,
                                   const VDString&) { return ++boxes, wxID_OK; });
    VDwxSetModalDialogHook([](wxDialog&, wxArrayString&, int&) { return wxID_CANCEL; });
    const std::vector<int32_t> codes = {
        3,    1000, 1001,  1002,  1003,  1004, 1005,  1006, 1007, 1008, 1009, 1011, 1012, 1013, 1014,
        1015, 1017, 1021,  1027,  1101,  1103, 1105,  1111, 1112, 1115, 2004, 2005, 2008, 2010, 2014,
        2015, 2016, 3012,  3015,  3019,  3033, 4040,  4050, 4051, 4120, 4137, 4141, 4142, 4143, 4147,
        4153, 4230, 4231,  4233,  4260,  4280, 4283,  4391, 4392, 4393, 4650, 4720, 4721, 4722, 4723,
        4725, 4728, 5300,  5303,  5463,  5474, 5477,  5900, 6100, 6101, 6107, 9000, 9016, 9033, 9038,
        9180, 9181, 12150, 12151, 12360, 7,    77777, -5,   0,    4986};
    std::vector<int64_t> ids;
    for (int n = 1; n <= 9; ++n)
        ids.push_back(FakeObjectId(n));
    const int perPage = tavik_test::StormCount(5000) / VDwxTavik3Dlg::kPageCount + 1;
    for (int page = 0; page < VDwxTavik3Dlg::kPageCount; ++page)
    {
        SCOPED_TRACE("page " + std::to_string(page));
        frame->ShowPage(page, 0);
        tavik_test::RunStorm(
            24 + page, perPage, codes, ids,
            [this](const tavik_test::StormMessage& m)
            {
                // The two closing codes end the window as they should; the storm goes on without them.
                if (m.code != MsgCloseApp && m.code != MsgCloseWindow)
                    Send(m.code, m.target, m.value, m.text.c_str(), m.value2);
            },
            [this] { return frame != nullptr; });
        ASSERT_TRUE(frame);
    }
    VDwxSetMessageBoxHook(nullptr);
    VDwxSetModalDialogHook(nullptr);
    EXPECT_GT(boxes, 0);
}
} // namespace

TEST_F(DispatchTest, EachAnnouncedViewerObjectOpensAViewerWindowWithoutParent)
{
    auto viewers = [] {
        std::vector<VDwxViewICCDialog*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* viewer = dynamic_cast<VDwxViewICCDialog*>(window))
                if (!viewer->IsBeingDeleted())
                    found.push_back(viewer);
        return found;
    };
    Send(MsgICCViewOpen, 0, FakeObjectId(40));
    Send(MsgICCViewOpen, 0, FakeObjectId(41));
    Send(MsgICCViewOpen, 0, 0, " 3");
    tavik_test::RunPendingEvents();
    const std::vector<VDwxViewICCDialog*> opened = viewers();
    ASSERT_EQ(opened.size(), 2u) << "a viewer per object, none without one";
    for (VDwxViewICCDialog* viewer : opened)
    {
        EXPECT_EQ(viewer->GetParent(), nullptr);
        EXPECT_TRUE(viewer->IsShown());
        EXPECT_TRUE(viewer->VDCommObject::GetId() == FakeObjectId(40) ||
                    viewer->VDCommObject::GetId() == FakeObjectId(41));
    }
    // The library's close ends each.
    Send(MsgCloseWindow, FakeObjectId(40));
    Send(MsgCloseWindow, FakeObjectId(41));
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(viewers().empty());
}
