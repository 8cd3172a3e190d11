// The workflow page framework in the main window: page messages reach the page logic of their
// workflow by page and target; a page's binding table moves the library's values into the
// controls and the user's changes out, once, never echoing what the library wrote; the busy
// state of a page; configuration lists and the deletion of a set.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include "controls/ControlAccessor.h"
#include "MainWindowTestSupport.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "shell/VDwxApp.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxFilteredComboBox.h"
#include "pages/VDwxPageBindings.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "layouts/VDwxTavik_wdr_ColorMatchIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "VDColourSignatures.h"
#include "TempFolder.h"
#include "mainwindow/PageGroups.h"
#include "shell/VDwxPrompts.h"
#include "shell/VDwxRecentFiles.h"
#include "WorkflowPageTestSupport.h"
#include "WxTestApp.h"

using namespace page_binding;
using page_test::WorkflowWindow;
using W = VDwxTavik3Dlg;

namespace
{
const MappedCode kFormatCodes[] = {{0, 0, true}, {0, 2, false}, {1, 4, true}};

// A page logic with a table over controls of the device-link pages, and a record of every
// message it was handed.
class TableLogic : public VDwxWorkflowPageLogic
{
public:
    using VDwxWorkflowPageLogic::VDwxWorkflowPageLogic;
    std::vector<int32_t> handled;
    std::vector<int> commands;
    using VDwxWorkflowPageLogic::DeleteConfiguration;

protected:
    Table Bindings() const override
    {
        static const PageBinding kRows[] = {
            Number(10337, 4243).WithPartner(10338),
            Text(10402, 4147),
            ClientValue(10286, 4141),
            ClientValue(10395, 4141),
            Mapped(10405, 4143, MakeCodeMap(kFormatCodes)),
            Number(10340, 4155),
            Index(10339, 4155, Slot::Value2),
            Check(10367, 4145, Slot::Value2).WithSub(Slot::Value, 7),
            ListOp(10280, 4231),
        };
        return MakeTable(kRows);
    }
    AvailabilityTable Availabilities() const override
    {
        static const Availability kRows[] = {
            {4243, kAnySub, {10336, 10337, 10338}, false},
            {4145, 7, {10367}, false},
        };
        return MakeTable(kRows);
    }
    bool OnMessage(const VDCommMessage& message) override
    {
        handled.push_back(message.Code);
        return false;
    }
    bool OnControl(wxCommandEvent& event) override
    {
        commands.push_back(event.GetId());
        return false;
    }
};

struct TableWindow : WorkflowWindow
{
    TableWindow()
        : WorkflowWindow([](VDwxTavik3Dlg& window, W::Workflow workflow) -> VDwxWorkflowPageLogic*
                         { return new TableLogic(window, workflow); })
    {
    }
    TableLogic& Logic(W::Workflow workflow) { return static_cast<TableLogic&>(window->PageLogic(workflow)); }
    void SelectTab(int tab)
    {
        dynamic_cast<wxBookCtrlBase*>(window->FindWindow(10400))->SetSelection(size_t(tab));
        tavik_test::RunPendingEvents();
    }
};

int SliderValue(wxWindow* window, int id)
{
    auto* slider = dynamic_cast<wxSlider*>(window->FindWindow(id));
    return slider ? slider->GetValue() : -999;
}
// A file dropped on the control, then the timer tick that sends what the drop queued: what the
// library was sent with the code.
std::vector<tavik_test::FakeSent> DropAndSend(WorkflowWindow& w, wxWindow* control, const std::string& path,
                                              int32_t code)
{
    auto* target = dynamic_cast<VDwxFileDropTarget*>(control->GetDropTarget());
    if (!target)
    {
        ADD_FAILURE() << "no drop target";
        return {};
    }
    wxArrayString names;
    names.Add(wxString::FromUTF8(path.c_str()));
    EXPECT_TRUE(target->OnDropFiles(5, 5, names));
    w.h.ClearReceived();
    wxTimer timer;
    wxTimerEvent tick(timer);
    VDwxApp::Get()->OnTimer(tick);
    return w.h.Received(code);
}
} // namespace

// The routing: by the page shown and the message's target; broadcasts and other pages get
// only the codes each workflow takes from afar.
TEST(WorkflowPageRouting, MessagesReachThePageLogicOfTheirWorkflow)
{
    TableWindow w;
    // Before the objects exist nothing reaches a workflow, not even a broadcast refresh.
    w.h.Send(MsgRefresh, 0);
    for (int workflow = 0; workflow < W::WorkflowCount; ++workflow)
        EXPECT_TRUE(w.Logic(W::Workflow(workflow)).handled.empty()) << workflow;

    for (int page : {1, 4, 7, 12, 16})
        w.Show(page);
    const int64_t link = w.Object(W::DeviceLink);
    const struct
    {
        int page;
        int32_t code;
        int64_t target;
        std::vector<int> reached; // workflows
    } cases[] = {
        {2, 4243, link, {W::DeviceLink}},
        {20, 4243, link, {W::DeviceLink}},
        {7, 4243, link, {}},
        {7, MsgSourceProfile, link, {W::DeviceLink}},
        {7, MsgDestinationProfile, link, {W::DeviceLink}},
        {7, MsgRefresh, link, {W::DeviceLink}},
        {5, 4141, w.Object(W::EditLink), {W::EditLink}},
        {5, 4141, w.Object(W::SaveInk), {}},
        {3, MsgRefresh, 0, {W::DeviceLink, W::EditLink, W::PrinterProfile, W::SaveInk}},
        {13, MsgDestinationProfile, 0, {W::DeviceLink, W::SaveInk}},
        // An id that differs from the object's in the upper half is another object.
        {2, 4243, link & 0xffffffff, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " code " << c.code);
        w.Show(c.page);
        for (int workflow = 0; workflow < W::WorkflowCount; ++workflow)
            w.Logic(W::Workflow(workflow)).handled.clear();
        w.h.Send(c.code, c.target, 1, "x");
        std::vector<int> reached;
        for (int workflow = 0; workflow < W::Linearization; ++workflow)
            for (int32_t code : w.Logic(W::Workflow(workflow)).handled)
                if (code == c.code)
                    reached.push_back(workflow);
        EXPECT_EQ(reached, c.reached);
    }
}

// Values from the library land in the controls of every page of the workflow, whichever of
// them is shown; what does not fit is ignored.
TEST(WorkflowPageBindings, TheLibrarysValuesShowInTheBoundControls)
{
    TableWindow w;
    w.Show(1);
    w.h.ClearReceived();
    const W::Workflow link = W::DeviceLink;
    w.Send(link, 4243, 42);
    EXPECT_EQ(SliderValue(w.window, 10337), 42);
    EXPECT_EQ(w.h.Shows(10338), "42");
    // Out of the slider's range: clamped before it becomes an int, in slider and field alike.
    auto* slider = dynamic_cast<wxSlider*>(w.window->FindWindow(10337));
    w.Send(link, 4243, int64_t(1) << 40);
    EXPECT_EQ(SliderValue(w.window, 10337), 42) << "a value beyond 32 bits is ignored";
    w.Send(link, 4243, slider->GetMax() + 50);
    EXPECT_EQ(SliderValue(w.window, 10337), slider->GetMax());
    EXPECT_EQ(w.h.Shows(10338), std::to_string(slider->GetMax()));

    w.Send(link, 4147, 0, "Proof link");
    EXPECT_EQ(w.h.Shows(10402), "Proof link");
    // A text that begins like the one shown replaces it, in text and number fields alike.
    w.Send(link, 4147, 0, "100");
    w.Send(link, 4147, 0, "10");
    EXPECT_EQ(w.h.Shows(10402), "10");
    w.Send(link, 4243, 100);
    w.Send(link, 4243, 10);
    EXPECT_EQ(w.h.Shows(10338), "10");
    w.Send(link, 4143, 4);
    EXPECT_EQ(w.h.Control(10405).GetInt(), 1);
    w.Send(link, 4143, 2);
    EXPECT_EQ(w.h.Control(10405).GetInt(), 0) << "2 reads as the first format";
    w.Send(link, 4143, 3);
    EXPECT_EQ(w.h.Control(10405).GetInt(), 0) << "a code without item changes nothing";

    // One message, two controls: the spin takes the value, the choice the sub-value.
    w.Send(link, 4155, 3, "", 2);
    EXPECT_EQ(w.h.Control(10339).GetInt(), 2);
    EXPECT_EQ(w.h.Control(10340).GetInt(), 3);
    w.Send(link, 4155, 3, "", 99);
    EXPECT_EQ(w.h.Control(10339).GetInt(), 2) << "an index outside the list selects nothing";

    // A sub-indexed value reaches only its own row.
    w.Send(link, 4145, 7, "", 1);
    EXPECT_TRUE(w.h.Control(10367).GetBool());
    w.Send(link, 4145, 8, "", 0);
    EXPECT_TRUE(w.h.Control(10367).GetBool());

    // Availability by code and sub-index.
    w.Send(link, MsgCommandState, 4145, "0", 7);
    EXPECT_FALSE(w.h.Control(10367).IsEnabled());
    w.Send(link, MsgCommandState, 4145, "1", 6);
    EXPECT_FALSE(w.h.Control(10367).IsEnabled());
    w.Send(link, MsgCommandState, 4145, "1", 7);
    EXPECT_TRUE(w.h.Control(10367).IsEnabled());

    // Item protocol on a combo box: index beyond 32 bits and far beyond the end add nothing.
    w.Send(link, 4231, -5, "A.icc\nB.icc\nC.icc");
    EXPECT_EQ(w.h.Control(10280).GetCount(), 3);
    w.Send(link, 4231, (int64_t(1) << 32) + 1, "X");
    w.Send(link, 4231, 5000000, "Y");
    EXPECT_EQ(w.h.Control(10280).GetCount(), 3);

    // Nothing the library wrote went back to it.
    for (int32_t code : {4243, 4147, 4143, 4155, 4145, 4231})
        EXPECT_TRUE(w.h.Received(code).empty()) << code;
}

// The user's changes go to the workflow object once each, with the fields the table gives;
// the library's answer written into the same controls is not sent back.
TEST(WorkflowPageBindings, UserChangesAreSentOnceAndNeverEchoed)
{
    TableWindow w;
    w.Show(1);
    w.Show(2);
    // The library announces every value it receives, as a real one does.
    for (int32_t code : {4243, 4147, 4143, 4155, 4145})
        w.h.library.OnCode(code,
                           [](tavik_test::FakeAppLib& lib, const tavik_test::FakeSent& request)
                           {
                               lib.SendToUI(VDCommMessage(request.Code, request.TargetId, request.Value,
                                                          request.Text.c_str(), request.Value2));
                           });
    w.SelectTab(1);
    w.h.ClearReceived();

    ASSERT_TRUE(w.h.Adjust(10337, 30));
    ASSERT_EQ(w.h.Received(4243).size(), 1u);
    EXPECT_EQ(w.h.Last(4243).Value, 30);
    EXPECT_EQ(w.h.Last(4243).TargetId, w.Object(W::DeviceLink));
    EXPECT_EQ(w.h.Shows(10338), "30") << "the field follows its slider";

    w.h.ClearReceived();
    ASSERT_TRUE(w.h.Type(10338, "65"));
    EXPECT_EQ(w.h.Last(4243).Value, 65);
    EXPECT_EQ(SliderValue(w.window, 10337), 65) << "the slider follows its field";
    EXPECT_EQ(w.h.Received(4243).size(), 2u) << "one per typed change, none for the echoes";

    // A choice with codes; a choice and a spin make one message.
    w.Show(3);
    w.h.ClearReceived();
    ASSERT_TRUE(w.h.Choose(10405, 1));
    ASSERT_EQ(w.h.Received(4143).size(), 1u);
    EXPECT_EQ(w.h.Last(4143).Value, 4);
    w.Show(2);
    w.SelectTab(1);
    w.Send(W::DeviceLink, 4155, 5, "", 0);
    ASSERT_TRUE(w.h.Choose(10339, 1));
    EXPECT_EQ(w.h.Last(4155).Value, 5);
    EXPECT_EQ(w.h.Last(4155).Value2, 1);

    // Every message the page sent left while no broadcast ran.
    for (const auto& sent : w.h.library.Sent())
        EXPECT_EQ(sent.BroadcastDepth, 0) << sent.Code;
}

// Configuration lists: header items and their translations, selection by client value, and
// values that do not fit 32 bits.
TEST(WorkflowPageBindings, ConfigurationListsFollowTheItemProtocol)
{
    main_window_test::ScopedStrings strings(
        {{"--[Factory]", "-- Factory --"}, {"Use settings from reference profile", "reference"}});
    TableWindow w;
    w.Show(1);
    const W::Workflow link = W::DeviceLink;
    w.Send(link, 4141, 0, "", -2);
    w.Send(link, 4141, -1, "--[Factory]", -1);
    w.Send(link, 4141, 1, "Default", -1);
    w.Send(link, 4141, 2, "Photo", -1);
    w.Send(link, 4141, (int64_t(1) << 32) - 1, "Huge", -1);
    for (int id : {10286, 10395})
    {
        ControlAccessor list = w.h.Control(id);
        ASSERT_EQ(list.GetCount(), 3) << id;
        EXPECT_EQ(std::string(list.GetItemString(0).c_str()), "-- Factory --");
        EXPECT_EQ(list.GetItemData(0), -1);
    }
    w.Send(link, 4141, 2, "", 0);
    EXPECT_EQ(w.h.Shows(10286), "Photo");
    // 2^32 + 2 is not 2, and 2^32 - 1 is not -1 (the header).
    w.Send(link, 4141, (int64_t(1) << 32) + 1, "", 0);
    EXPECT_EQ(w.h.Shows(10286), "Photo");
    w.Send(link, 4141, 77, "", 0);
    EXPECT_EQ(w.h.Control(10286).GetInt(), 0) << "an unknown value selects the first item";

    // In the reprofiling mode the default set says where its settings come from.
    w.Show(1, W::kReprofilingMode);
    w.Send(link, 4141, 0, "", -2);
    w.Send(link, 4141, 1, "Default", -1);
    EXPECT_EQ(std::string(w.h.Control(10286).GetItemString(0).c_str()), "Default | reference");
}

// Deleting a set selects the nearest valid set above it, else below it, else none.
TEST(WorkflowPageBindings, DeletingASetSelectsItsNearestValidNeighbour)
{
    const struct
    {
        std::vector<int> values; // client values of the list, -1 for headers
        int selected;
        int deleted;   // value sent with value2 2; none: -1
        int nextValue; // value sent with value2 0; none: -1
    } cases[] = {
        {{-1, 1, 2, -1, 100}, 2, 2, 1},
        {{-1, 1, 2, -1, 100}, 4, 100, 2}, // a header above is skipped
        {{-1, 100, 101}, 1, 100, 101},    // nothing valid above: below
        {{-1, 100}, 1, 100, -1},          // nothing else: no selection
        {{5, 6}, 0, 5, 6},                // the first item
        {{-1, 1}, 0, -1, -1},             // a header is never deleted
    };
    TableWindow w;
    w.Show(1);
    w.Show(2);
    const W::Workflow link = W::DeviceLink;
    // The library rebuilds the list while it answers, as the stand-in does.
    w.h.library.OnCode(4141,
                       [](tavik_test::FakeAppLib& lib, const tavik_test::FakeSent& request)
                       {
                           if (request.Value2 == 2)
                               lib.SendToUI(VDCommMessage(4141, request.TargetId, 0, "", -2));
                       });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.selected);
        w.Send(link, 4141, 0, "", -2);
        for (size_t i = 0; i < c.values.size(); ++i)
            w.Send(link, 4141, c.values[i], VDString::Format("Set %d", int(i)), -1);
        w.h.Control(10395).SetInt(c.selected);
        w.h.ClearReceived();
        w.Logic(link).DeleteConfiguration(10395);
        std::vector<std::pair<int64_t, int64_t>> sent, expected;
        for (const auto& s : w.h.Received(4141))
            sent.emplace_back(s.Value, s.Value2);
        if (c.deleted >= 0)
            expected.emplace_back(c.deleted, 2);
        if (c.nextValue >= 0)
            expected.emplace_back(c.nextValue, 0);
        EXPECT_EQ(sent, expected);
    }
}

void CountChange(int* count)
{
    ++*count;
}

// The library's messages of one call, handled as one batch, then what the window puts off.
void SendBatch(tavik_test::PageHarness& h, const std::vector<VDCommMessage>& messages)
{
    for (const VDCommMessage& message : messages)
        h.library.SendToUI(message);
    tavik_test::RunPendingEvents();
}

// A refresh refills the configuration lists with what they show, in one batch: only items that
// differ touch the toolkit, and every list ends as a clear and refill would leave it: the old
// items past the new end are gone, and without a selection after the items nothing is selected.
TEST(WorkflowPageBindings, ARefillInOneBatchEndsAsAClearAndRefillWouldLeaveIt)
{
    TableWindow w;
    w.Show(1);
    w.Show(2);
    const int64_t object = w.Object(W::DeviceLink);
    const VDCommMessage clear(4141, object, 0, "", -2);
    auto add = [&](int value, const char* text) { return VDCommMessage(4141, object, value, text, -1); };
    auto select = [&](int value) { return VDCommMessage(4141, object, value, "", 0); };
    SendBatch(w.h, {clear, add(-1, "Head"), add(1, "A"), add(2, "B"), add(3, "C"), select(2)});

    auto* choice = w.h.Find<wxChoice>(10395);
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(choice->GetHandle()));
    int rowChanges = 0;
    for (const char* signal : {"row-inserted", "row-deleted", "row-changed"})
        g_signal_connect_swapped(model, signal, G_CALLBACK(CountChange), &rowChanges);
    const struct
    {
        const char* what;
        std::vector<VDCommMessage> batch;
        std::vector<std::string> texts;
        std::vector<int> values;
        int selected;
        bool rowsKept; // no item was added, removed or changed
    } cases[] = {
        {"the same items and selection",
         {clear, add(-1, "Head"), add(1, "A"), add(2, "B"), add(3, "C"), select(2)},
         {"Head", "A", "B", "C"},
         {-1, 1, 2, 3},
         2,
         true},
        {"the same items without a selection",
         {clear, add(-1, "Head"), add(1, "A"), add(2, "B"), add(3, "C")},
         {"Head", "A", "B", "C"},
         {-1, 1, 2, 3},
         -1,
         true},
        {"the same items, another selection",
         {clear, add(-1, "Head"), add(1, "A"), add(2, "B"), add(3, "C"), select(3)},
         {"Head", "A", "B", "C"},
         {-1, 1, 2, 3},
         3,
         true},
        {"fewer items", {clear, add(-1, "Head"), add(1, "A"), select(1)}, {"Head", "A"}, {-1, 1}, 1, false},
        {"other and more items",
         {clear, add(-1, "Head"), add(5, "X"), add(1, "A"), add(4, "D"), select(4)},
         {"Head", "X", "A", "D"},
         {-1, 5, 1, 4},
         3,
         false},
        {"a clear alone", {clear}, {}, {}, -1, false},
        {"items after an empty list", {clear, add(7, "Z"), select(7)}, {"Z"}, {7}, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        rowChanges = 0;
        SendBatch(w.h, c.batch);
        for (int id : {10286, 10395})
        {
            ControlAccessor list = w.h.Control(id);
            std::vector<std::string> texts;
            std::vector<int> values;
            for (int i = 0; i < list.GetCount(); ++i)
            {
                texts.push_back(list.GetItemString(i).c_str());
                values.push_back(list.GetItemData(i));
            }
            EXPECT_EQ(texts, c.texts) << id;
            EXPECT_EQ(values, c.values) << id;
            EXPECT_EQ(list.GetInt(), c.selected) << id;
        }
        if (c.rowsKept)
        {
            EXPECT_EQ(rowChanges, 0);
        }
    }
    g_signal_handlers_disconnect_by_data(model, &rowChanges);
}

// The same for a profile list refilled by the item protocol: a refill with the items the list
// holds waits for the selection after it, and without one it is done as before.
TEST(WorkflowPageBindings, AProfileListRefillInOneBatchEndsAsTheRefillWouldLeaveIt)
{
    TableWindow w;
    w.Show(1);
    const int64_t object = w.Object(W::DeviceLink);
    auto op = [&](int64_t index, const char* text) { return VDCommMessage(4231, object, index, text, 0); };
    SendBatch(w.h, {op(-5, "a\nb\nc"), op(1, "")});

    auto* combo = w.h.Find<VDwxFilteredComboBox>(10280);
    ASSERT_TRUE(combo->GetTextCtrl());
    GtkWidget* entry = combo->GetTextCtrl()->GetHandle();
    int fieldChanges = 0;
    g_signal_connect_swapped(entry, "changed", G_CALLBACK(CountChange), &fieldChanges);
    const struct
    {
        const char* what;
        std::vector<VDCommMessage> batch;
        std::vector<std::string> items;
        int selected;
        std::string field;
        bool fieldKept;
    } cases[] = {
        {"the same items and selection", {op(-5, "a\nb\nc"), op(1, "")}, {"a", "b", "c"}, 1, "b", true},
        {"the same items, selected by text",
         {op(-5, "a\nb\nc"), op(-3, "c")},
         {"a", "b", "c"},
         2,
         "c",
         false},
        {"the same items without a selection", {op(-5, "a\nb\nc")}, {"a", "b", "c"}, -1, "", false},
        {"other items", {op(-5, "a\nc"), op(0, "")}, {"a", "c"}, 0, "a", false},
        {"the same items, then an item's text", {op(-5, "a\nc"), op(1, "z")}, {"a", "z"}, -1, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fieldChanges = 0;
        SendBatch(w.h, c.batch);
        ControlAccessor list = w.h.Control(10280);
        std::vector<std::string> items;
        for (int i = 0; i < list.GetCount(); ++i)
            items.push_back(list.GetItemString(i).c_str());
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(combo->GetSelection(), c.selected);
        EXPECT_EQ(std::string(combo->GetValue().utf8_str()), c.field);
        if (c.fieldKept)
        {
            EXPECT_EQ(fieldChanges, 0);
        }
    }
    g_signal_handlers_disconnect_by_data(entry, &fieldChanges);
}

// While the library works the page's Back, Next and its dependent controls follow the
// window's rule; afterwards the dependent controls get their own state back, including what
// the library changed in between.
TEST(WorkflowPageBusy, BusyPagesHoldTheirControls)
{
    TableWindow w;
    const W::Workflow link = W::DeviceLink;
    auto busy = [&](bool on) { w.Send(link, MsgCommandState, 4141, on ? "0" : "1", -2); };
    auto enabled = [&](int id) { return w.window->FindWindow(id)->IsEnabled(); };

    // Page 3 does not take part: nothing changes, no busy cursor.
    w.Show(1);
    w.Show(3);
    const bool nextBefore = enabled(MainIds::NextButton);
    busy(true);
    EXPECT_EQ(enabled(MainIds::NextButton), nextBefore);
    EXPECT_FALSE(wxIsBusy());
    busy(false);

    // Page 1: Back, Next and the profile lists off, the busy cursor on.
    w.Show(1);
    w.h.Control(10287).Enable(true);
    w.h.Control(10286).Enable(false);
    busy(true);
    for (int id : {MainIds::BackButton, MainIds::NextButton, 10280, 10283, 10286, 10287})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(wxIsBusy());
    w.h.Screenshot("WorkflowBusyDLProfiles");
    // The library makes the set list available while busy: it stays off until the end.
    w.window->EnablePageControl(10286, true);
    EXPECT_FALSE(enabled(10286));
    busy(false);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(enabled(10286));
    EXPECT_TRUE(enabled(10287));
    EXPECT_TRUE(enabled(10280));
    // No profiles chosen, no channel: Next stays off.
    EXPECT_FALSE(enabled(MainIds::NextButton));
    // Both profiles and an active channel: Next comes back.
    for (int id : {10280, 10283})
    {
        w.h.Control(id).SetItemText(-5, "A.icc\nB.icc");
        w.h.Control(id).SetInt(1);
    }
    auto* channels = dynamic_cast<VDwxColorSelectControl*>(w.window->FindWindow(10369));
    ASSERT_TRUE(channels);
    channels->SetValuesText("0 0 0 0");
    w.Send(link, 4159, 0, "Active");
    ASSERT_FALSE(channels->HasActiveChannel());
    busy(true);
    busy(false);
    EXPECT_FALSE(enabled(MainIds::NextButton)) << "no channel active yet";
    w.Send(link, 4159, 15, "Active");
    ASSERT_TRUE(channels->HasActiveChannel());
    busy(true);
    EXPECT_FALSE(enabled(MainIds::NextButton));
    busy(false);
    EXPECT_TRUE(enabled(MainIds::NextButton));

    // Page 2 with its notebook: Back stays while a tab lies before, Next while one lies after.
    w.Show(2);
    const bool listBefore = enabled(10395);
    const struct
    {
        int tab;
        bool back, next;
    } tabs[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const auto& t : tabs)
    {
        SCOPED_TRACE(t.tab);
        w.SelectTab(t.tab);
        busy(true);
        EXPECT_EQ(enabled(MainIds::BackButton), t.back);
        EXPECT_EQ(enabled(MainIds::NextButton), t.next);
        EXPECT_FALSE(enabled(10395));
        busy(false);
        EXPECT_EQ(enabled(10395), listBefore);
    }

    // Page 8 and its two tabs; its set list is held.
    w.Show(7);
    w.Show(8);
    auto printerBusy = [&](bool on) { w.Send(W::PrinterProfile, MsgCommandState, 4141, on ? "0" : "1", -2); };
    const bool printerListBefore = enabled(10668);
    const struct
    {
        int tab;
        bool back, next;
    } printerTabs[] = {{0, false, true}, {1, true, false}};
    for (const auto& t : printerTabs)
    {
        SCOPED_TRACE(testing::Message() << "page 8 tab " << t.tab);
        dynamic_cast<wxBookCtrlBase*>(w.window->FindWindow(10671))->SetSelection(size_t(t.tab));
        printerBusy(true);
        EXPECT_EQ(enabled(MainIds::BackButton), t.back);
        EXPECT_EQ(enabled(MainIds::NextButton), t.next);
        EXPECT_FALSE(enabled(10668));
        EXPECT_TRUE(wxIsBusy());
        printerBusy(false);
        EXPECT_EQ(enabled(10668), printerListBefore);
        EXPECT_FALSE(wxIsBusy());
    }
}

// The view options come from the preferences when their pages are built, checked or not,
// and the page logic is told either way.
TEST(WorkflowPageViewOptions, ViewOptionsAreRestoredOnceWithTheirPages)
{
    TableWindow w;
    w.h.library.Preferences["PrefsViewOptions/ICCFitWidthCheck"] = "true";
    w.Show(7);
    EXPECT_TRUE(w.h.Control(10559).GetBool());
    EXPECT_FALSE(w.h.Control(10560).GetBool()) << "a missing preference reads as unchecked";
    std::vector<int> told = w.Logic(W::PrinterProfile).commands;
    EXPECT_EQ(std::count(told.begin(), told.end(), 10559), 1);
    EXPECT_EQ(std::count(told.begin(), told.end(), 10560), 1);
    w.Show(8);
    w.Show(7);
    told = w.Logic(W::PrinterProfile).commands;
    EXPECT_EQ(std::count(told.begin(), told.end(), 10559), 1) << "once only";
}

// Every file field of every page as its page's logic declares it: a file dropped on it, and a
// recent file chosen in its menu, reach the object that serves the page with the field's
// message. The walk goes over the rows themselves, so a field that the window's drop or
// recent-files handling misses fails here with no case of its own.
TEST(WorkflowPageFileFields, EveryFieldTakesItsDropsAndOffersItsRecentFiles)
{
    tavik_test::TestApp<VDwxApp> app;
    std::unique_ptr<WorkflowWindow> w(new WorkflowWindow());
    TempFolder files{"tavik-file-fields"};
    const std::string path = files.path + "/chart.icc";
    std::ofstream(path) << "x";
    std::vector<std::string> keys;
    w->h.library.OnCode(MsgRecentFilesGet,
                        [&](tavik_test::FakeAppLib& lib, const tavik_test::FakeSent& request)
                        {
                            keys.push_back(request.Text);
                            lib.SendToUI(VDCommMessage(MsgRecentFilesGet, request.Value, 0, path.c_str()));
                        });
    const int64_t colorMatchId = tavik_test::FakeObjectId(200), optimiserId = tavik_test::FakeObjectId(201);
    for (const auto& tool : {std::make_pair(MsgColorMatchCreate, colorMatchId),
                             std::make_pair(MsgDLIterationCreate, optimiserId)})
        w->h.library.OnCode(tool.first,
                            [tool](tavik_test::FakeAppLib& lib, const tavik_test::FakeSent& request)
                            {
                                if (request.TargetId == 0)
                                    lib.SendToUI(VDCommMessage(tool.first, 0, tool.second));
                            });
    const VDwxPopupMenuPresenter previous = VDwxSetPopupMenuPresenter([](wxWindow*, wxMenu&) {});
    VDwxRecentFilesMenu& recent = w->window->GetRecentFiles();
    int fields = 0;
    for (const PageGroup& group : kPageGroups)
    {
        SCOPED_TRACE(group.first);
        int64_t object = w->window->VDCommObject::GetId();
        if (group.GetWorkflow() != W::WorkflowCount)
            object = WorkflowWindow::Object(group.GetWorkflow());
        else if (group.logic == PageServer::ColorMatch)
            object = colorMatchId;
        else if (group.logic == PageServer::DLIteration)
            object = optimiserId;
        for (const file_field::Row& row : W::PageFileFields(group.first))
        {
            SCOPED_TRACE(row.control);
            ++fields;
            w->Show(group.first);
            wxWindow* control = nullptr;
            int page = group.first;
            for (; !control && page <= group.last; ++page)
                control = w->window->GetBook()->GetPage(size_t(page))->FindWindow(row.control);
            ASSERT_NE(control, nullptr) << "the field is on none of its pages";
            w->Show(page - 1);

            if (row.IsDroppable())
            {
                const auto sent = DropAndSend(*w, control, path, row.code);
                ASSERT_EQ(sent.size(), 1u) << "the drop sent nothing";
                EXPECT_EQ(sent[0].TargetId, object);
                EXPECT_EQ(sent[0].Value, row.value);
                EXPECT_EQ(sent[0].Text, path);
            }
            if (!row.HasRecentFiles())
                continue;
            keys.clear();
            recent.GetListId() = 0;
            wxMouseEvent click(wxEVT_RIGHT_DOWN);
            click.SetEventObject(control);
            control->GetEventHandler()->ProcessEvent(click);
            ASSERT_EQ(recent.GetListId(), row.control) << "no recent-files menu";
            ASSERT_FALSE(keys.empty());
            EXPECT_EQ(keys.back(), row.recentKey);
            if (row.open != file_field::Open::Path)
                continue;
            // The library remembers a file given with the field's message; a correction only once
            // it has taken it.
            if (!(row.flags & file_field::CorrectionsOnly))
            {
                EXPECT_TRUE(IsFileMessage(row.code, row.value));
            }
            w->h.ClearReceived();
            const int entry = VDwxRecentFilesMenu::kLoadId + (recent.GetFilter().IsEmpty() ? 0 : 1);
            wxCommandEvent choice(wxEVT_MENU, entry);
            choice.SetEventObject(w->window);
            w->window->GetEventHandler()->ProcessEvent(choice);
            const auto sent = w->h.Received(row.code);
            ASSERT_EQ(sent.size(), 1u) << "the chosen recent file was not sent";
            EXPECT_EQ(sent[0].TargetId, object);
            EXPECT_EQ(sent[0].Value, row.value);
            EXPECT_EQ(sent[0].Value2, row.value2);
            EXPECT_EQ(sent[0].Text, path);
        }
    }
    VDwxSetPopupMenuPresenter(previous);
    EXPECT_GT(fields, 40);
}

namespace
{
// Where a field's message goes, and what its text carries.
enum class To
{
    Workflow,
    ColourMatch,
    Optimiser,
    Updater,
    Window,
};
enum class Carries
{
    Path,
    Name,
    Nothing,
    Entry,   // the text of the list's entry chosen
    Index,   // the index of the list's entry chosen, in decimal
    Literal, // the text given
};
struct Sends
{
    int32_t code;
    int64_t value;
    Carries text;
    int64_t value2;
    const char* literal = nullptr;
};
struct FieldCase
{
    const char* what;
    int page; // the first page of the field's group
    int mode;
    int control;
    To to;
    bool list; // the file is chosen among the list's entries
    std::vector<Sends> sent;
};
} // namespace

// A recent file chosen in a field's menu goes out as the page means it: the same message, value
// and text as the file given there otherwise (dropped, loaded, or chosen in the field's list),
// written here from what the pages do and not from their rows. The file is in every list beside a
// namesake of another folder, after it: the entry of its own folder is the one to choose.
TEST(WorkflowPageFileFields, ARecentFileGoesOutAsTheFieldsOwnChoice)
{
    tavik_test::TestApp<VDwxApp> app;
    std::unique_ptr<WorkflowWindow> w(new WorkflowWindow());
    TempFolder files{"tavik-recent-sends"};
    const std::string path = files.path + "/chart.icc";
    std::ofstream(path) << "x";
    const std::string entry = "chart.icc (" + files.path + ")";
    w->h.library.OnCode(MsgRecentFilesGet,
                        [&](tavik_test::FakeAppLib& lib, const tavik_test::FakeSent& request)
                        { lib.SendToUI(VDCommMessage(MsgRecentFilesGet, request.Value, 0, path.c_str())); });
    const int64_t colorMatchId = tavik_test::FakeObjectId(200), optimiserId = tavik_test::FakeObjectId(201),
                  updaterId = tavik_test::FakeObjectId(202);
    for (const auto& tool : {std::make_pair(MsgColorMatchCreate, colorMatchId),
                             std::make_pair(MsgDLIterationCreate, optimiserId),
                             std::make_pair(MsgDLUpdaterCreate, updaterId)})
        w->h.library.OnCode(tool.first,
                            [tool](tavik_test::FakeAppLib& lib, const tavik_test::FakeSent& request)
                            {
                                if (request.TargetId == 0)
                                    lib.SendToUI(VDCommMessage(tool.first, 0, tool.second));
                            });
    const VDwxPopupMenuPresenter previous = VDwxSetPopupMenuPresenter([](wxWindow*, wxMenu&) {});
    const int64_t window = w->window->VDCommObject::GetId();
    using P = Carries;
    // clang-format off
    const FieldCase cases[] = {
        {"device link source", 1, 0, DLProfilesIds::SourceCombo, To::Workflow, false,
         {{MsgSourceProfile, -1, P::Path, 0}}},
        {"device link destination", 1, 0, DLProfilesIds::DestinationCombo, To::Workflow, false,
         {{MsgDestinationProfile, -1, P::Path, 0}}},
        {"device link correction", 1, 0, DLRenderingIds::AdditionalProfileCombo, To::Workflow, false,
         {{MsgDeviceLinkCorrectionProfile, -1, P::Path, 0}}},
        {"edited link", 4, 0, ELModeIds::ExistingCombo, To::Workflow, true, {{MsgWindowCommand, 6, P::Name, 0}}},
        {"edited image", 4, 0, ELModeIds::OpenEditedButton, To::Workflow, false, {{MsgEditorFile, 0, P::Path, 0}}},
        {"edited link's source", 4, 0, ELSettingsIds::SourceCombo, To::Workflow, true,
         {{MsgEditLinkSourceProfiles, -1, P::Path, 0}}},
        {"edited link's target", 4, 0, ELSettingsIds::TargetCombo, To::Workflow, true,
         {{MsgEditLinkTargetProfiles, -1, P::Path, 0}}},
        {"printer measurements", 7, 0, ICCDataIds::LoadButton, To::Workflow, false,
         {{MsgProfileMeasurementFile, 0, P::Path, 0}}},
        {"printer profile", 7, 0, ICCDataIds::ProfileCombo, To::Workflow, true,
         {{MsgPrinterPageValue, 1, P::Entry, 0}}},
        {"printer profile, reprofiling", 7, WorkflowPageHost::kReprofilingMode, ICCDataIds::ProfileCombo,
         To::Workflow, true, {{MsgPrinterPageValue, 1, P::Entry, 1}}},
        {"ink saving profile", 12, 0, SIProfilesIds::ProfileCombo, To::Workflow, false,
         {{MsgSourceProfile, -1, P::Path, 0}, {MsgDestinationProfile, -1, P::Path, 0}}},
        {"linearisation data", 16, 0, LINSelectIds::LoadButton, To::Workflow, false,
         {{MsgLinearizeFileOrName, 0, P::Path, 0}}},
        {"colour match image", 15, 0, CMIds::LoadButton, To::ColourMatch, false,
         {{MsgColorMatchSourceImage, 0, P::Path, 0}}},
        {"colour match target", 15, 0, CMIds::Profile1Combo, To::ColourMatch, true,
         {{MsgColorMatchTargetProfile, 1, P::Nothing, 0}}},
        {"colour match proof", 15, 0, CMIds::Profile2Combo, To::ColourMatch, true,
         {{MsgColorMatchProofProfile, 1, P::Nothing, 0}}},
        {"reference", 20, 0, ProfileMgrIds::ReferenceCheck, To::Window, false,
         {{MsgProfileMgrReferenceProfile, -1, P::Path, 0}}},
        {"reference name", 20, 0, ProfileMgrIds::ReferenceText, To::Window, false,
         {{MsgProfileMgrReferenceProfile, -1, P::Path, 0}}},
        {"sample data", 20, 0, ProfileMgrIds::SampleLoadButton, To::Window, false,
         {{MsgGamutSampleData, 1, P::Path, 0}}},
        {"colorant table", 20, 0, ProfileMgrIds::LoadTableButton, To::Window, false,
         {{MsgProfileMgrLoadColorantTable, -1, P::Path, VDColourSignature::ColorantTableTag}}},
        {"output colorant table", 20, 0, ProfileMgrIds::LoadOutputTableButton, To::Window, false,
         {{MsgProfileMgrLoadColorantTable, -1, P::Path, VDColourSignature::ColorantTableOutTag}}},
        {"workflow source", 20, 0, ProfileMgrIds::SourceButton, To::Window, false,
         {{MsgProfileMgrWorkflowSource, -1, P::Path, 0}}},
        {"workflow destination", 20, 0, ProfileMgrIds::DestinationButton, To::Window, false,
         {{MsgProfileMgrWorkflowDestination, -1, P::Path, 0}}},
        {"workflow import", 20, 0, ProfileMgrIds::ImportButton, To::Window, false,
         {{MsgProfileMgrWorkflowImport, -1, P::Path, 0}}},
        {"old profile", 21, 0, DLUpdaterIds::OldProfileList, To::Updater, true,
         {{MsgDLUpdaterOptions, 2, P::Index, 0}}},
        {"new profile", 21, 0, DLUpdaterIds::NewProfileList, To::Updater, true,
         // The naming options as the page shows them: new files.
         {{MsgDLUpdaterOptions, 3, P::Index, 0}, {MsgDLUpdaterOptions, 5, P::Literal, 0, "1"}}},
        {"iteration data", 22, 0, OptDLIds::LoadButton, To::Optimiser, false,
         {{MsgDLIterationReferenceFile, 0, P::Path, 0}, {MsgDLIterationMeasurementFile, 0, P::Path, 0}}},
        {"iteration link", 22, 0, OptDLIds::DeviceLinkList, To::Optimiser, true,
         {{MsgDLIterationSourceProfile, 0, P::Nothing, 0},
          {MsgDLIterationDestinationProfile, 0, P::Nothing, 0},
          {MsgDLIterationDeviceLink, 1, P::Nothing, 0}}},
    };
    // clang-format on
    // Every field with recent files has its case.
    for (const PageGroup& group : kPageGroups)
        for (const file_field::Row& row : W::PageFileFields(group.first))
        {
            const bool cased = std::any_of(std::begin(cases), std::end(cases), [&](const FieldCase& c)
                                           { return c.page == group.first && c.control == row.control; });
            EXPECT_TRUE(cased || !row.HasRecentFiles())
                << "no case for field " << row.control << " of page " << group.first;
        }

    VDwxRecentFilesMenu& recent = w->window->GetRecentFiles();
    for (const FieldCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const PageGroup& group = PageGroupOf(c.page);
        wxWindow* control = nullptr;
        int page = c.page;
        for (; !control && page <= group.last; ++page)
        {
            w->Show(page, c.mode);
            control = w->window->GetBook()->GetPage(size_t(page))->FindWindow(c.control);
        }
        ASSERT_NE(control, nullptr);
        w->Show(page - 1, c.mode);
        const int64_t target = c.to == To::Workflow      ? WorkflowWindow::Object(group.GetWorkflow())
                               : c.to == To::ColourMatch ? colorMatchId
                               : c.to == To::Optimiser   ? optimiserId
                               : c.to == To::Updater     ? updaterId
                                                         : window;
        if (c.list)
        {
            ControlAccessor list(control);
            list.SetItemText(-5, VDString(("chart.icc (/elsewhere)\n" + entry + "\nother.icc").c_str()));
            list.SetInt(2);
        }
        wxMouseEvent click(wxEVT_RIGHT_DOWN);
        click.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(click);
        ASSERT_EQ(recent.GetListId(), c.control) << "no recent-files menu";
        w->h.ClearReceived();
        const int first = VDwxRecentFilesMenu::kLoadId + (recent.GetFilter().IsEmpty() ? 0 : 1);
        wxCommandEvent choice(wxEVT_MENU, first);
        choice.SetEventObject(w->window);
        w->window->GetEventHandler()->ProcessEvent(choice);
        tavik_test::RunPendingEvents();

        std::vector<tavik_test::FakeSent> sent;
        for (const tavik_test::FakeSent& message : w->h.library.Sent())
            if (message.Code != MsgRecentFilesGet && message.Code != MsgProfileListedName && message.Code != MsgLog)
                sent.push_back(message);
        std::string what;
        for (const tavik_test::FakeSent& message : sent)
            what += std::to_string(message.Code) + " " + std::to_string(message.Value) + " " + message.Text + "\n";
        ASSERT_EQ(sent.size(), c.sent.size()) << what;
        for (size_t i = 0; i < sent.size(); ++i)
        {
            SCOPED_TRACE(i);
            const Sends& e = c.sent[i];
            EXPECT_EQ(sent[i].Code, e.code);
            EXPECT_EQ(sent[i].TargetId, target);
            EXPECT_EQ(sent[i].Value, e.value);
            EXPECT_EQ(sent[i].Value2, e.value2);
            const std::string text = e.text == P::Path    ? path
                                     : e.text == P::Name  ? std::string("chart.icc")
                                     : e.text == P::Entry ? entry
                                     : e.text == P::Index ? std::string("1")
                                                          : std::string();
            EXPECT_EQ(sent[i].Text, e.text == P::Literal ? std::string(e.literal) : text);
        }
        if (c.list)
        {
            EXPECT_EQ(std::string(ControlAccessor(control).GetString().c_str()), entry)
                << "the page does not show the file chosen";
        }
    }
    VDwxSetPopupMenuPresenter(previous);
}

// A file dropped on a workflow's control goes, with the next tick of the application's timer,
// to the workflow's object: the control's code and value and the file's path.
TEST(WorkflowPageDrops, DroppedFilesGoToTheWorkflowObject)
{
    // The drop targets queue for the first application object there is: this one, unless an
    // earlier test made one.
    tavik_test::TestApp<VDwxApp> app;
    std::unique_ptr<WorkflowWindow> w(new WorkflowWindow());
    const struct
    {
        W::Workflow workflow;
        int control;
        int32_t code;
        int64_t value;
    } cases[] = {
        {W::DeviceLink, DLProfilesIds::SourceCombo - 1, MsgSourceProfile, -1},
        {W::DeviceLink, DLProfilesIds::SourceCombo, MsgSourceProfile, -1},
        {W::DeviceLink, DLProfilesIds::DestinationCombo - 1, MsgDestinationProfile, -1},
        {W::DeviceLink, DLProfilesIds::DestinationCombo, MsgDestinationProfile, -1},
        {W::DeviceLink, DLRenderingIds::AdditionalProfileCombo, MsgDeviceLinkCorrectionProfile, -1},
        {W::DeviceLink, DLProfilesIds::ModeLabel, MsgOpenFile, 0},
        {W::DeviceLink, DLProfilesIds::ModeChoice, MsgOpenFile, 0},
        {W::DeviceLink, DLModeIds::ModeLabel, MsgOpenFile, 0},
        {W::DeviceLink, DLModeIds::ModeChoice, MsgOpenFile, 0},
        {W::EditLink, ELModeIds::ImagePane, MsgColorMatchSourceImage, 0},
        {W::EditLink, ELModeIds::OpenEditedButton, MsgEditorFile, 0},
        {W::EditLink, ELSettingsIds::PatchesPane, MsgEditorFile, 0},
        {W::PrinterProfile, 10546, MsgOpenFile, 0},
        {W::PrinterProfile, 10667, MsgOpenFile, 0},
        {W::PrinterProfile, 10544, MsgProfileMeasurementFile, 0},
        {W::PrinterProfile, 10618, MsgProfileIlluminantObserver, 1},
        {W::SaveInk, SIProfilesIds::ProfileCombo, MsgDestinationProfile, -1},
        {W::SaveInk, SIProfilesIds::ModeLabel, MsgOpenFile, 0},
        {W::SaveInk, SIProfilesIds::ModeChoice, MsgOpenFile, 0},
        {W::SaveInk, SIModeIds::ModeLabel, MsgOpenFile, 0},
        {W::SaveInk, SIModeIds::ModeChoice, MsgOpenFile, 0},
        {W::Linearization, LINSelectIds::LoadButton, MsgLinearizeFileOrName, 0},
        {W::Linearization, LINSelectIds::PatchesPane, MsgLinearizeFileOrName, 0},
        {W::Linearization, LINSettingsIds::PresetChoice, MsgOpenFile, 0},
    };
    const int firstPages[W::WorkflowCount] = {1, 4, 7, 12, 16};
    const std::string path = "/data/dropped file.icc";
    // The library may announce an object before its pages are built: they take drops all the
    // same once they are.
    ASSERT_EQ(w->window->FindWindow(SIModeIds::ModeChoice), nullptr);
    w->h.Send(MsgSaveInkCreate, 0, WorkflowWindow::Object(W::SaveInk));
    ASSERT_EQ(w->window->GetWorkflowObject(W::SaveInk), WorkflowWindow::Object(W::SaveInk));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.control);
        w->Show(firstPages[c.workflow]);
        wxWindow* control = w->window->FindWindow(c.control);
        ASSERT_NE(control, nullptr);
        const auto sent = DropAndSend(*w, control, path, c.code);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].TargetId, WorkflowWindow::Object(c.workflow));
        EXPECT_EQ(sent[0].Value, c.value);
        EXPECT_EQ(sent[0].Value2, 0);
        EXPECT_EQ(sent[0].Text, path);
    }
}
