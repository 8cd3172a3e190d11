// Notices: the merge rule, the order by priority and time, the bounded history and the pop-up
// list; the status line and the message-box rules of the main window; the globals dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "FakeAppLib.h"
#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "VDCommObject.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxBitmapButton.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDwxGlobalsDlg.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "pages/VDNotificationList.h"
#include "shell/VDwxUIRequest.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;

namespace
{
// A clock that moves one second per reading.
int gSeconds = 0;
VDDateTime TickingClock()
{
    ++gSeconds;
    return VDDateTime(2026, 1, 1, 10, gSeconds / 60, gSeconds % 60);
}

VDNotificationItem Notice(const char* text, int level = 1000, int priority = 0, const char* workflow = "Global")
{
    VDNotificationItem item;
    item.text = text;
    item.level = level;
    item.priority = priority;
    item.workflowName = workflow;
    return item;
}

TEST(NotificationListTest, EqualNoticesMergeAndTheTopIsTheHighestPriorityThenTheNewest)
{
    VDNotificationList list(nullptr, TickingClock);
    list.Add(Notice("a"));
    list.Add(Notice("b"));
    list.Add(Notice("a"));
    list.Add(Notice("a"));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.At(1)->text, VDString("a"));
    EXPECT_EQ(list.At(1)->repeatCount, 3);
    EXPECT_EQ(list.History().size(), 2u);
    // Another workflow, level or priority is another notice.
    list.Add(Notice("a", 1001));
    list.Add(Notice("a", 1000, 0, "DeviceLink"));
    EXPECT_EQ(list.GetCount(), 4);

    // Equal priority: the newer; a higher priority wins over any time.
    EXPECT_EQ(list.GetTop()->workflowName, VDString("DeviceLink"));
    list.Add(Notice("busy", 999, 10));
    list.Add(Notice("later", 1000, 9));
    EXPECT_EQ(list.GetTop()->text, VDString("busy"));
    list.Add(Notice("target", 1000, 11));
    EXPECT_EQ(list.GetTop()->text, VDString("target"));

    list.RemovePriority(10);
    EXPECT_EQ(list.IndexOf(Notice("busy", 999, 10)), -1);
    EXPECT_EQ(list.At(99), nullptr);
    EXPECT_THROW(list.RemoveAt(99), VDError);
    list.Clear();
    EXPECT_EQ(list.GetTop(), nullptr);
    EXPECT_EQ(list.History().back().text, VDString("--- LIST DELETED ---"));
}

// A clock the test sets: it reads what it was set to, as a clock set back or the end of summer
// time does.
VDDateTime gHeldTime(2026, 10, 25, 2, 59, 0);
VDDateTime HeldClock()
{
    return gHeldTime;
}

// The newest notice is the one that came last, whatever the wall clock said: a run's outcome that
// arrives after the clock went back is shown, not the older notice stamped later; a repeat that
// arrives then is the newest too. The time shown is still the clock's.
TEST(NotificationListTest, TheNoticeThatCameLastIsTheNewestWhenTheClockGoesBack)
{
    const VDDateTime before(2026, 10, 25, 2, 59, 30);
    const char* added = "Added job: press.icc";
    const char* outcome = "78 device link(s) rebuilt, 0 could not be rebuilt.";
    const struct
    {
        const char* name;
        VDDateTime setBackTo; // the clock's time when the outcome arrives
        bool repeated;        // the older notice arrives again before the outcome
    } cases[] = {
        {"summer time ends", VDDateTime(2026, 10, 25, 2, 0, 10), false},
        {"the clock set back a day, the job added twice", VDDateTime(2026, 10, 24, 2, 59, 30), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VDNotificationList list(nullptr, HeldClock);
        gHeldTime = before;
        list.Add(Notice(added, NotificationLevel::JobAdded, 9));
        if (c.repeated)
            list.Add(Notice(added, NotificationLevel::JobAdded, 9));
        gHeldTime = c.setBackTo;
        list.Add(Notice(outcome, 1000, 9));
        ASSERT_NE(list.GetTop(), nullptr);
        EXPECT_EQ(list.GetTop()->text, VDString(outcome));
        EXPECT_EQ(list.GetTop()->time.Compare(c.setBackTo), 0) << "shown with the clock's time";
        // The older notice said again after the outcome is the newest in its turn.
        list.Add(Notice(added, NotificationLevel::JobAdded, 9));
        EXPECT_EQ(list.GetTop()->text, VDString(added));
    }
}

// An alert or an error (a refusal) comes in front of every notice listed when it arrived,
// whatever their priority, and so does each repeat of it; what arrives after it is ordered as
// ever. Silent ones are for the log and stay behind.
TEST(NotificationListTest, ARefusalComesInFrontOfTheNoticesListedWhenItArrived)
{
    const VDNotificationItem older[] = {
        Notice("1 device link(s) rebuilt, 0 could not be rebuilt.", 1000, 9),
        Notice("Saving...", 999, 10),
        Notice("The page's own notice", 1001, 11),
        Notice("Added job: press.icc", 998, 0),
    };
    for (const int32_t level : {1001, 1002})
        for (const VDNotificationItem& before : older)
        {
            SCOPED_TRACE(std::string(before.text.c_str()) + " " + std::to_string(level));
            VDNotificationList list(nullptr, TickingClock);
            list.Add(Notice("said", 1000, 0));
            list.Add(before);
            list.Add(Notice("a note of the log", level, -1));
            EXPECT_EQ(list.GetTop()->text, before.text);
            list.Add(Notice("refused", level, 0));
            EXPECT_EQ(list.GetTop()->text, VDString("refused"));
            EXPECT_EQ(list.GetTop()->priority, 0)
                << "the notice is the one sent: the library can take it away";
            // The older notice said again is the newest.
            list.Add(before);
            EXPECT_EQ(list.GetTop()->text, before.text);
            // The same refusal again comes in front again.
            list.Add(Notice("refused", level, 0));
            EXPECT_EQ(list.GetTop()->text, VDString("refused"));
            EXPECT_EQ(list.GetTop()->repeatCount, 2);
            // A later notice of a higher priority goes over it, one of a lower priority does not.
            list.Add(Notice("lower", 1000, before.priority - 1));
            EXPECT_EQ(list.GetTop()->text, VDString("refused"));
            list.Add(Notice("higher", 1000, before.priority + 1));
            EXPECT_EQ(list.GetTop()->text, VDString("higher"));
            // The same refusal once more comes in front of that one too: a repeat is ranked as it
            // arrives, not where it stood.
            list.Add(Notice("refused", level, 0));
            EXPECT_EQ(list.GetTop()->text, VDString("refused"));
            EXPECT_EQ(list.GetTop()->repeatCount, 3);
            list.RemovePriority(0);
            EXPECT_EQ(list.IndexOf(Notice("refused", level, 0)), -1);
        }
}

TEST(NotificationListTest, TheHistoryIsBounded)
{
    VDNotificationList list(nullptr, TickingClock);
    for (size_t i = 0; i < VDNotificationList::kHistoryLimit + 500; ++i)
    {
        list.Add(Notice(std::to_string(i).c_str()));
        if (i % 2)
            list.Clear();
    }
    EXPECT_EQ(list.History().size(), VDNotificationList::kHistoryLimit);
    EXPECT_EQ(list.History().back().text, VDString("--- LIST DELETED ---"));
}

TEST(NotificationListTest, PopupGroupsRepeatsAndHidesSilentNoticesWithoutDetails)
{
    VDNotificationList list(nullptr, TickingClock);
    for (int i = 0; i < 4; ++i)
        list.Clear();
    list.Add(Notice("quiet", 1000, -1));
    list.Add(Notice("loud", 1002, 3));
    std::unique_ptr<wxMenu> items(list.BuildPopupMenu("Global", false, false));
    ASSERT_TRUE(items);
    items.release();
    wxMenu* menu = list.BuildPopupMenu("Global", false, false);
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "loud");
    // The history: newest first, the four clearings in one group.
    menu = list.BuildPopupMenu("", true, false);
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_EQ(menu->FindItemByPosition(2)->GetItemLabelText(), "--- LIST DELETED --- (4)");
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), 5999 + 5);
    EXPECT_EQ(GetPriorityName(-3), VDString("ePrioVolatile (-3)"));
    EXPECT_EQ(GetPriorityName(12), VDString("ePrioMessageId"));
    EXPECT_EQ(GetPriorityName(14), VDString("ePrioMessageId (14)"));
}

class StatusLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
        library.OnCode(MsgDeviceLinkCreate, [](FakeAppLib& lib, const tavik_test::FakeSent& request) {
            if (request.TargetId == 0)
                lib.SendToUI(VDCommMessage(MsgDeviceLinkCreate, 0, FakeObjectId(1)));
        });
        // An application object left registered by another test would show the library's
        // notices as boxes too: they are answered at once.
        VDwxSetMessageBoxHook([](wxWindow*, const VDString&, const VDString&, long, const wxPoint&,
                                 const VDString&) { return int(wxID_OK); });
        frame = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
        frame->Show();
        tavik_test::RunPendingEvents();
    }
    void TearDown() override
    {
        VDwxSetMessageBoxHook(nullptr);
        if (frame)
            frame->Destroy();
        tavik_test::RunPendingEvents();
    }
    std::string StatusText() { return ControlAccessor(frame, MainIds::StatusText).GetString().c_str(); }
    wxString IconLabel() { return frame->FindWindow(MainIds::StatusIcon)->GetLabel(); }
    void Send(int32_t code, int64_t target, int64_t value, const char* text, int64_t value2 = 0)
    {
        library.SendToUI(VDCommMessage(code, target, value, text, value2));
    }

    layout_test::InProgramFolder folder;
    FakeAppLib library;
    wxWeakRef<VDwxTavik3Dlg> frame;
};

TEST_F(StatusLineTest, TheTimerShowsTheTopNoticeWithItsCountOnce)
{
    Send(MsgUIInfo, 0, 0, "first", 2);
    Send(MsgUIError, 0, 0, "broken", 2);
    Send(MsgUIError, 0, 0, "broken", 2);
    EXPECT_TRUE(frame->IsStatusPending());
    frame->OnDeferredTick();
    EXPECT_EQ(StatusText(), "broken");
    EXPECT_EQ(IconLabel(), "2");
    EXPECT_FALSE(frame->IsStatusPending());
    // A busy text outranks them, and shows no count.
    frame->AddNotification("working", 999, 3);
    frame->OnDeferredTick();
    EXPECT_EQ(StatusText(), "working");
    EXPECT_EQ(IconLabel(), "");
    // An empty text with value2 10 removes the priority-10 notices only; -1 empties the list
    // and the line.
    Send(MsgUIMessageBox, 0, 1000, "", 10);
    frame->OnDeferredTick();
    EXPECT_EQ(StatusText(), "broken");
    Send(MsgUIMessageBox, 0, 1000, "", -1);
    frame->OnDeferredTick();
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(frame->GetNotifications().GetCount(), 0);
    // Arrivals are logged for the library.
    EXPECT_FALSE(library.SentWithCode(MsgLog).empty());
}

// A refusal the user just caused is shown in front of the notice the status line showed, here the
// outcome of a Recalculate run, and the badge counts both.
TEST_F(StatusLineTest, ARefusalIsShownInFrontOfAnOlderNotice)
{
    const char* outcome = "1 device link(s) rebuilt, 0 could not be rebuilt.";
    Send(MsgUIMessageBox, 0, 1000, outcome, 9);
    frame->OnDeferredTick();
    ASSERT_EQ(StatusText(), outcome);
    const char* refusal = "\"flat.icc\" could not be loaded: its header gives the size 0.";
    Send(MsgUIError, 0, 0, refusal);
    frame->OnDeferredTick();
    EXPECT_EQ(StatusText(), refusal);
    EXPECT_EQ(IconLabel(), "2");
}

// A notice sent as a key with its arguments (value2 bit 0) reads in the status line as the sentence
// the box shows: placeholders filled, no raw key, no tab-separated values.
TEST_F(StatusLineTest, AKeyWithArgumentsShowsTheSentenceOfTheBox)
{
    const char* notice = "The preferences file was damaged (%2). It has been kept as %1, and default settings "
                         "are used.\t/home/u/.config/Preferences.txt.corrupt\tMissing \"=\" after \"\\x89PNG\"";
    Send(MsgUIAlert, 0, 0, notice, 1);
    frame->OnDeferredTick();
    const std::string shown = frame->FindWindow(MainIds::StatusText)->GetToolTipText().utf8_string();
    EXPECT_EQ(shown, "The preferences file was damaged (Missing \"=\" after \"\\x89PNG\"). It has been kept as "
                     "/home/u/.config/Preferences.txt.corrupt, and default settings are used.");
    VDString boxText;
    VDwxSetMessageBoxHook([&](wxWindow*, const VDString& message, const VDString&, long, const wxPoint&,
                              const VDString&) {
        boxText = message;
        return int(wxID_OK);
    });
    ShowRequestMessageBox(frame, notice, MsgUIAlert, wxDefaultPosition, true, true);
    EXPECT_EQ(shown, boxText.c_str());
    // Without the bit a tab is text like any other: the notice is shown as sent.
    Send(MsgUIAlert, 0, 0, "plain %1\tx", 2);
    frame->OnDeferredTick();
    EXPECT_EQ(frame->FindWindow(MainIds::StatusText)->GetToolTipText().utf8_string(), "plain %1\tx");
}

TEST_F(StatusLineTest, ALongNoticeIsShortenedWithTheWholeTextAsToolTip)
{
    const std::string text(400, 'w');
    frame->AddNotification(text.c_str(), 1000, 0);
    frame->OnDeferredTick();
    const std::string shown = StatusText();
    EXPECT_LT(shown.size(), text.size());
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(frame->FindWindow(MainIds::StatusText)->GetToolTipText(), wxString(text));
}

TEST_F(StatusLineTest, ScreenshotsOfTheStatusLineAndTheGlobalsDialog)
{
    frame->ShowPage(16, 0);
    frame->AddNotification("The measurement file could not be read.", 1002, 2);
    frame->AddNotification("Linearisation data loaded", 1000, 1);
    frame->AddNotification("Preset saved", 1000, 1);
    frame->OnDeferredTick();
    tavik_test::RunPendingEvents();
    wxImage image = tavik_test::CaptureWindow(frame);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(tavik_test::ScreenshotFolder() + "/MainWindowStatusLine.png", wxBITMAP_TYPE_PNG));

    auto* globals = new VDwxGlobalsDlg(frame, FakeObjectId(40));
    globals->Show();
    library.SendToUI(VDCommMessage(MsgGlobalsText, FakeObjectId(40), 0, "LoadModules = 1\nzcmd = run\n"));
    tavik_test::RunPendingEvents();
    image = tavik_test::CaptureWindow(globals);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(tavik_test::ScreenshotFolder() + "/GlobalsDialog.png", wxBITMAP_TYPE_PNG));
    globals->Destroy();
}

// The message-box rules: boxes for the box kinds, information lines on the sender's page,
// notices otherwise; an error of a workflow whose page is hidden still becomes a notice.
TEST_F(StatusLineTest, MessageBoxRequestsGoWhereTheirSenderAndPageSay)
{
    std::vector<std::string> boxes;
    VDwxSetMessageBoxHook([&boxes](wxWindow*, const VDString& text, const VDString& caption, long, const wxPoint&,
                                   const VDString&) {
        boxes.push_back(std::string(caption.c_str()) + ":" + text.c_str());
        return int(wxID_OK);
    });
    frame->ShowPage(1, 0);
    const int64_t link = FakeObjectId(1);
    const struct
    {
        int page;
        int64_t target;
        int value;
        int value2;
        const char* text;
        int notices;      // notices listed afterwards
        const char* info; // the device-link information line afterwards
        const char* box;
    } cases[] = {
        {1, link, -1001, 0, "careful", 0, "", "Warning:careful"},
        {5, 0, -1002, 0, "bad", 0, "", "Error:bad"},
        {11, link, 1000, 9033, "saved", 1, "", nullptr},
        {1, 0, 1000, 4, "hello", 1, "", nullptr},
        {1, link, 1000, 0, "Incomplete", 1, "", nullptr},
        {1, link, 1000, 0, "%DELETE_DEVICELINK_INFO%", 0, "", nullptr},
        // Hidden page: dropped, unless it is an error.
        {5, link, 1000, 0, "dropped", 0, "", nullptr},
        {5, link, 1002, 0, "failed", 1, "", nullptr},
        {20, link, 1000, 0, "No matching source profile found!", 1, "", nullptr},
        {20, link, 1000, 0, "other", 0, "", nullptr},
        // Addressed to nobody the window stands for: not its message.
        {1, FakeObjectId(77), 1001, 0, "stranger", 0, "", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        frame->ShowPage(c.page, 0);
        boxes.clear();
        Send(MsgUIMessageBox, c.target, c.value, c.text, c.value2);
        EXPECT_EQ(frame->GetNotifications().GetCount(), c.notices);
        // (An application object another test left registered may add boxes of its own.)
        if (c.box)
        {
            EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::string(c.box)), boxes.end());
        }
    }
    // The information line of the device-link profiles page.
    main_window_test::ScopedStrings strings({{"DLInfoTextIncompleteProfileSelection", "Pick both"}});
    frame->ShowPage(1, 0);
    Send(MsgUIMessageBox, link, 1001, "Pick both");
    EXPECT_EQ(std::string(ControlAccessor(frame, DLProfilesIds::InfoText).GetString().c_str()), "Pick both");
    EXPECT_EQ(frame->GetNotifications().GetCount(), 0);
    frame->ShowPage(2, 0);
    Send(MsgUIMessageBox, link, 1000, "%DELETE_DEVICELINK_INFO%");
    EXPECT_EQ(std::string(ControlAccessor(frame, DLProfilesIds::InfoText).GetString().c_str()), "");
}

class GlobalsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
        dialog = new VDwxGlobalsDlg(nullptr, FakeObjectId(40));
        dialog->Show();
        tavik_test::RunPendingEvents();
    }
    void TearDown() override
    {
        dialog->Destroy();
        tavik_test::RunPendingEvents();
    }
    bool Checked(int id) { return dynamic_cast<wxCheckBox*>(dialog->FindWindow(id))->GetValue(); }
    std::string Text() { return std::string(dialog->GetTextField()->GetValue().utf8_str()); }

    FakeAppLib library;
    VDwxGlobalsDlg* dialog = nullptr;
};

TEST_F(GlobalsDialogTest, TheLibrarysTextSetsThePagesAndTheirChangesRewriteIt)
{
    library.SendToUI(
        VDCommMessage(MsgGlobalsText, FakeObjectId(40), 0,
                      "LoadModules = TrUe\nFastTest = yes\nKeepTempFiles = 2\nOpenPDFTool = on\n"
                      "DivaDeviceName = VDDivaSimulatorDevice\nNECDeviceName = vddivasimulatordevice\n"
                      "zcmd = run\nUnknown = kept\n"));
    EXPECT_TRUE(Checked(10013));
    EXPECT_TRUE(Checked(10019));
    EXPECT_FALSE(Checked(10016));
    EXPECT_FALSE(Checked(10014));
    EXPECT_TRUE(Checked(10001));
    EXPECT_FALSE(Checked(10003));
    EXPECT_EQ(std::string(ControlAccessor(dialog, 10018).GetString().c_str()), "run");
    // The library's filling sent nothing back.
    EXPECT_TRUE(library.SentWithCode(MsgGlobalsApply).empty());

    // Unchecking a device writes its device class; a flag writes 0; blanks remove a text key.
    auto* diva = dynamic_cast<wxCheckBox*>(dialog->FindWindow(10001));
    diva->SetValue(false);
    dialog->UpdateTextFromControl(10001);
    dynamic_cast<wxTextCtrl*>(dialog->FindWindow(10018))->ChangeValue("   ");
    dialog->UpdateTextFromControl(10018);
    const std::string text = Text();
    EXPECT_NE(text.find("DivaDeviceName = VDDivaDevice"), std::string::npos) << text;
    EXPECT_EQ(text.find("zcmd"), std::string::npos) << text;
    EXPECT_NE(text.find("Unknown = kept"), std::string::npos) << text;

    // Apply sends the field's exact text to the dialog's object.
    wxCommandEvent apply(wxEVT_BUTTON, 2);
    dialog->GetEventHandler()->ProcessEvent(apply);
    const auto sent = library.SentWithCode(MsgGlobalsApply);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].TargetId, FakeObjectId(40));
    EXPECT_EQ(sent[0].Text, Text());
}

TEST_F(GlobalsDialogTest, ATextTheReaderRejectsChangesNeitherTextNorPages)
{
    library.SendToUI(VDCommMessage(MsgGlobalsText, FakeObjectId(40), 0, "FastTest = 1\n"));
    library.SendToUI(VDCommMessage(MsgGlobalsText, FakeObjectId(40), 0, "no equals sign here {{"));
    EXPECT_TRUE(Checked(10019));
    EXPECT_EQ(Text(), "no equals sign here {{");
}
} // namespace
