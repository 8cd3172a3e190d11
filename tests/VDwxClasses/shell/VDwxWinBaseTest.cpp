// The window endpoint bases: the close protocol, the window-level messages of
// the library, help requests and user-interface requests addressed to one window.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include "FakeAppLib.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxDialog.h"
#include "shell/VDwxFrame.h"
#include "shell/VDwxUIRequest.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;
using tavik_test::RunPendingEvents;

namespace
{

// Each test window counts its destruction, so a test can tell "closed" from
// "still open" after the toolkit's deferred deletion has run.
int gDestroyed = 0;

// A modeless dialog with a fixed title that the help and title tests compare against. Tests make
// it with new and never delete it, because the toolkit deletes it after Destroy() or an accepted
// close.
class TestDialog : public VDwxDialog
{
public:
    TestDialog(int64_t endpointId, long style = wxDEFAULT_DIALOG_STYLE)
        : VDwxDialog(endpointId, nullptr, wxID_ANY, "Test dialog", wxPoint(100, 100), wxSize(300, 200), style)
    {
    }
    ~TestDialog() override { ++gDestroyed; }
};

// Adds to the same counter as the dialog, so a test that opens one of each expects 2 once both are
// gone.
class TestFrame : public VDwxFrame
{
public:
    explicit TestFrame(int64_t endpointId)
        : VDwxFrame(endpointId, nullptr, wxID_ANY, "Test frame", wxPoint(120, 120), wxSize(400, 300))
    {
    }
    ~TestFrame() override { ++gDestroyed; }
};

// Lives on the stack of its test, unlike the two modeless windows, and has no part in gDestroyed.
// Tests must look at IsShown() or at the result of ShowModal() to see that it closed.
class TestModal : public VDwxModalDialog
{
public:
    explicit TestModal(int64_t endpointId)
        : VDwxModalDialog(endpointId, nullptr, wxID_ANY, "Test modal", wxPoint(140, 140), wxSize(250, 150))
    {
    }
};

class VDwxWinBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counter is a global and would otherwise carry the deletions of earlier tests into
        // this one.
        gDestroyed = 0;
        library.Install();
        library.ServePreferences();
    }

    // The hook goes first, because a test's hook captures local variables of that test by
    // reference and these are gone by now. The pending events then carry out deferred deletions
    // while the fake library still exists and before the next SetUp() resets the counter.
    void TearDown() override
    {
        VDwxSetMessageBoxHook(nullptr);
        RunPendingEvents();
    }

    // A toolkit close, as the close box or Alt+F4 makes one.
    static void PressCloseBox(wxWindow* window) { window->wxWindow::Close(false); }

    // Sends the command straight to the window's handler chain, with no menu or button needed.
    // ProcessEvent() is synchronous, so whatever the command causes at once can be checked on
    // return.
    static void SendCommand(wxWindow* window, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }

    FakeAppLib library;
};

TEST_F(VDwxWinBaseTest, WindowWithIdWaitsForTheLibrarysCloseWindow)
{
    const int64_t id = FakeObjectId(1);
    auto* dialog = new TestDialog(id);
    dialog->Show();
    RunPendingEvents();

    // Close(false) is a close that may be vetoed, which is what lets the window stay open and send
    // a request instead.
    PressCloseBox(dialog);
    RunPendingEvents();
    const auto asked = library.SentWithCode(MsgCloseWindow);
    // ASSERT rather than EXPECT, because the next lines index asked[0].
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(id, asked[0].TargetId);
    EXPECT_EQ(0, asked[0].Value);
    EXPECT_EQ("", asked[0].Text);
    EXPECT_EQ(0, gDestroyed) << "the window must stay open until the library answers";
    EXPECT_TRUE(dialog->IsShown());

    // The answer has the same code as the request but travels the other way, addressed to the
    // window's own id. Only this message ends the window; the request alone does not.
    library.SendToUI(VDCommMessage(MsgCloseWindow, id));
    RunPendingEvents();
    EXPECT_EQ(1, gDestroyed);
}

TEST_F(VDwxWinBaseTest, AnswerDuringTheRequestClosesTheWindow)
{
    // With the echo the fake supplies the answer itself, so no SendToUI() follows. The window has
    // to take its closing message while it is still busy with the close that caused the request.
    library.Echo(MsgCloseWindow);
    auto* frame = new TestFrame(FakeObjectId(2));
    frame->Show();
    RunPendingEvents();
    PressCloseBox(frame);
    RunPendingEvents();
    // Exactly 1: the close inside the close must neither be lost nor delete the frame twice.
    EXPECT_EQ(1, gDestroyed);
}

TEST_F(VDwxWinBaseTest, WindowWithIdZeroClosesAtOnceWithoutAsking)
{
    // Id 0 is also the target that means everybody, so no answer could be addressed to this window
    // alone. It therefore closes without a request.
    auto* dialog = new TestDialog(0);
    dialog->Show();
    PressCloseBox(dialog);
    RunPendingEvents();
    EXPECT_EQ(1, gDestroyed);
    EXPECT_TRUE(library.SentWithCode(MsgCloseWindow).empty());
}

TEST_F(VDwxWinBaseTest, CloseCommandsBecomeACloseRequestOtherCommandsPassOn)
{
    const int64_t id = FakeObjectId(3);
    auto* frame = new TestFrame(id);
    frame->Show();
    int passedOn = 0;
    // 4711 stands for a command that has nothing to do with closing. It must reach its handler and
    // cause no request.
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++passedOn; }, 4711);

    SendCommand(frame, 4711);
    EXPECT_EQ(1, passedOn);
    EXPECT_TRUE(library.SentWithCode(MsgCloseWindow).empty());

    // The library's own close code used as a menu id and the toolkit's standard id have the same
    // effect. Each sends its own request, so there are two, although the first is still
    // unanswered.
    SendCommand(frame, MsgCloseWindow);
    SendCommand(frame, wxID_CLOSE);
    EXPECT_EQ(2u, library.SentWithCode(MsgCloseWindow).size());
    EXPECT_EQ(0, gDestroyed);

    // Closes the frame although both of its requests are still open, so this message does not
    // depend on the close protocol.
    library.SendToUI(VDCommMessage(MsgCloseApp, 0));
    RunPendingEvents();
    EXPECT_EQ(1, gDestroyed);
}

TEST_F(VDwxWinBaseTest, CloseAppToEverybodyClosesEveryWindow)
{
    auto* dialog = new TestDialog(FakeObjectId(4));
    auto* frame = new TestFrame(FakeObjectId(5));
    TestModal modal(FakeObjectId(6));
    dialog->Show();
    frame->Show();
    modal.Show();
    RunPendingEvents();

    // One message with target 0 reaches all three windows, although each has an id of its own.
    library.SendToUI(VDCommMessage(MsgCloseApp, 0));
    RunPendingEvents();
    // The dialog and the frame; the modal dialog does not count itself and is checked separately
    // below.
    EXPECT_EQ(2, gDestroyed);
    // A modal dialog shown modelessly is hidden.
    EXPECT_FALSE(modal.IsShown());
}

// Without a return code of its own the dialog ends with wxID_CLOSE; a code set beforehand survives
// the close. Both halves go through the close request, and the echo set in the inner block still
// answers in the second half, because it belongs to the library and not to the block.
TEST_F(VDwxWinBaseTest, ModalDialogLeavesItsLoopWithItsReturnCodeOrClose)
{
    {
        TestModal modal(FakeObjectId(19));
        library.Echo(MsgCloseWindow);
        tavik_test::ExpectModal(modal);
        // ShowModal() blocks, so the close has to be queued before it. CallAfter() runs it once
        // the dialog's own event loop handles pending events.
        modal.CallAfter([&modal] { modal.wxWindow::Close(false); });
        EXPECT_EQ(wxID_CLOSE, modal.ShowModal());
    }
    const int64_t id = FakeObjectId(7);
    TestModal modal(id);
    // Set before the loop starts, so closing must keep this value and not replace it with
    // wxID_CLOSE.
    modal.SetReturnCode(wxID_OK);
    // The library answers the close request while the dialog runs its loop.
    tavik_test::ExpectModal(modal);
    modal.CallAfter([&modal] { modal.wxWindow::Close(false); });
    EXPECT_EQ(wxID_OK, modal.ShowModal());
}

TEST_F(VDwxWinBaseTest, GeometryQueryIsAnsweredToTheIdInTheValue)
{
    const int64_t id = FakeObjectId(8);
    auto* dialog = new TestDialog(id);
    dialog->SetSize(10, 20, 300, 200);
    // An empty text makes the message a question, and its value, 4242 here, names the receiver of
    // the reply. The reply comes under another code, MsgWindowCommand.
    library.SendToUI(VDCommMessage(MsgWindowGeometry, id, 4242, ""));
    const auto replies = library.SentWithCode(MsgWindowCommand);
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(4242, replies[0].TargetId);
    // Left, top, width and height, separated by single blanks: the numbers that SetSize() was
    // given.
    EXPECT_EQ("10 20 300 200", replies[0].Text);
    EXPECT_EQ(0, replies[0].Value);
    // Destroy() skips the close protocol, so the test ends without a request that nobody would
    // answer.
    dialog->Destroy();
}

TEST_F(VDwxWinBaseTest, GeometryPlacementNeedsFourNumbers)
{
    const int64_t id = FakeObjectId(9);
    auto* frame = new TestFrame(id);
    frame->SetSize(10, 20, 300, 200);
    // One number is missing, so the whole message is dropped. The frame does not move to 50, 60
    // with its old size.
    library.SendToUI(VDCommMessage(MsgWindowGeometry, id, 0, "50 60 320"));
    EXPECT_EQ(wxRect(10, 20, 300, 200), frame->GetRect());
    // No display check: a place far off every display is taken as it is.
    library.SendToUI(VDCommMessage(MsgWindowGeometry, id, 0, " 5000\t60 320 240"));
    // The leading blank and the tab in the text do no harm: the four numbers are read as left
    // 5000, top 60, width 320 and height 240.
    EXPECT_EQ(wxRect(5000, 60, 320, 240), frame->GetRect());
    frame->Destroy();
}

TEST_F(VDwxWinBaseTest, ModalDialogTakesOnlyTheTitle)
{
    const int64_t id = FakeObjectId(10);
    TestModal modal(id);
    modal.SetSize(10, 20, 300, 200);
    // All four messages carry the dialog's own id, so it is their kind and not their address that
    // makes the dialog ignore them: a geometry query, a placement, a freeze and a window message.
    library.SendToUI(VDCommMessage(MsgWindowGeometry, id, 4242, ""));
    library.SendToUI(VDCommMessage(MsgWindowGeometry, id, 0, "50 60 320 240"));
    library.SendToUI(VDCommMessage(MsgWindowCommand, id, 0, "Freeze"));
    library.SendToUI(VDCommMessage(MsgWindowMessage, id));
    // A reply to the geometry query would have gone out under this code.
    EXPECT_TRUE(library.SentWithCode(MsgWindowCommand).empty());
    EXPECT_EQ(wxRect(10, 20, 300, 200), modal.GetRect());
    EXPECT_FALSE(modal.IsFrozen());
    // The bytes c3 a4 are one character in UTF-8. The title has to be decoded as UTF-8, whatever
    // the locale, to equal the string below.
    library.SendToUI(VDCommMessage(MsgSetTitle, id, 0, "Neuer Titel \xc3\xa4"));
    EXPECT_EQ(wxString::FromUTF8("Neuer Titel \xc3\xa4"), modal.GetTitle());
}

// The toolkit counts nested Freeze() calls, so two of them would need two Thaw() calls. Here a
// second "Freeze" adds no level, and one "Thaw" is enough to release the frame.
TEST_F(VDwxWinBaseTest, FreezeAndThawThroughMessagesAreOneLevelDeep)
{
    const int64_t id = FakeObjectId(11);
    auto* frame = new TestFrame(id);
    library.SendToUI(VDCommMessage(MsgWindowCommand, id, 0, "Freeze"));
    library.SendToUI(VDCommMessage(MsgWindowCommand, id, 0, "Freeze"));
    EXPECT_TRUE(frame->IsFrozen());
    library.SendToUI(VDCommMessage(MsgWindowCommand, id, 0, "thaw")); // case matters
    EXPECT_TRUE(frame->IsFrozen());
    library.SendToUI(VDCommMessage(MsgWindowCommand, id, 0, "Thaw"));
    EXPECT_FALSE(frame->IsFrozen());
    // A surplus "Thaw" must not get through to the toolkit, which asserts when Thaw() is called on
    // a window that is not frozen.
    library.SendToUI(VDCommMessage(MsgWindowCommand, id, 0, "Thaw"));
    EXPECT_FALSE(frame->IsFrozen());
    frame->Destroy();
}

TEST_F(VDwxWinBaseTest, TitleAndMessagesForOtherWindowsAreLeftAlone)
{
    auto* a = new TestDialog(FakeObjectId(12));
    auto* b = new TestDialog(FakeObjectId(13));
    // FakeObjectId() has to give the same id for the same number, since the window was created
    // with a separate call.
    library.SendToUI(VDCommMessage(MsgSetTitle, FakeObjectId(12), 0, "A"));
    EXPECT_EQ("A", a->GetTitle());
    EXPECT_EQ("Test dialog", b->GetTitle());
    a->Destroy();
    b->Destroy();
}

TEST_F(VDwxWinBaseTest, HelpSendsTheTitleFromModelessWindowsOnly)
{
    auto* dialog = new TestDialog(FakeObjectId(14));
    auto* frame = new TestFrame(FakeObjectId(15));
    TestModal modal(FakeObjectId(16));
    SendCommand(dialog, wxID_HELP);
    SendCommand(frame, wxID_HELP);
    SendCommand(&modal, wxID_HELP);
    // Help is sent as a window text with target 0, and the text is the window's title at that
    // time.
    const auto help = library.SentWithCode(MsgWindowText);
    // Three commands but two messages: the modal dialog sends none. The order is that of the
    // commands.
    ASSERT_EQ(2u, help.size());
    EXPECT_EQ("Test dialog", help[0].Text);
    EXPECT_EQ("Test frame", help[1].Text);
    EXPECT_EQ(0, help[0].TargetId);
    dialog->Destroy();
    frame->Destroy();
}

TEST_F(VDwxWinBaseTest, F1IsBoundToHelp)
{
    auto* dialog = new TestDialog(FakeObjectId(17));
    wxAcceleratorTable* table = dialog->GetAcceleratorTable();
    ASSERT_TRUE(table && table->IsOk());
    // The event is built by hand and has no modifier set, so only an entry for F1 alone can match
    // it.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F1;
    EXPECT_EQ(wxID_HELP, table->GetCommand(key));
    dialog->Destroy();
}

TEST_F(VDwxWinBaseTest, RequestToTheWindowIsShownWithItAsParent)
{
    // The application object has to exist for the second half, where it serves the request
    // addressed to everybody.
    tavik_test::TestApp<VDwxApp> app;
    const int64_t id = FakeObjectId(18);
    auto* dialog = new TestDialog(id);
    std::vector<wxWindow*> parents;
    // The hook stands in for the message box and answers OK at once, so nothing waits for a user.
    // It notes only the parent, which tells who served the request: the window itself or the
    // application.
    VDwxSetMessageBoxHook(
        [&](wxWindow* parent, const VDString&, const VDString&, long, const wxPoint&, const VDString&) -> int
        {
            parents.push_back(parent);
            return wxID_OK;
        });
    library.SendToUI(VDCommMessage(MsgUIInfo, id, 0, "to the window"));
    // One call, not two: the application object is alive as well but leaves a request with a
    // window's id to that window.
    ASSERT_EQ(1u, parents.size());
    EXPECT_EQ(dialog, parents[0]);
    // Addressed to everybody: the application object serves it, the window does not.
    library.SendToUI(VDCommMessage(MsgUIInfo, 0, 0, "to everybody"));
    // One more than before, so the dialog did not show the request a second time.
    ASSERT_EQ(2u, parents.size());
    EXPECT_EQ(nullptr, parents[1]);
    dialog->Destroy();
}

TEST_F(VDwxWinBaseTest, ResizableStyleGetsMinimizeAndMaximizeBoxes)
{
    // Neither style names the two boxes. They can only come from the dialog's base class, which
    // adds them when wxRESIZE_BORDER is set.
    auto* resizable = new TestDialog(0, wxCAPTION | wxRESIZE_BORDER);
    auto* fixed = new TestDialog(0, wxCAPTION);
    EXPECT_TRUE(resizable->HasFlag(wxMINIMIZE_BOX));
    EXPECT_TRUE(resizable->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_FALSE(fixed->HasFlag(wxMINIMIZE_BOX));
    resizable->Destroy();
    fixed->Destroy();
}

TEST_F(VDwxWinBaseTest, NullMenuBarKeepsTheCurrentOne)
{
    auto* frame = new TestFrame(0);
    auto* bar = new wxMenuBar;
    bar->Append(new wxMenu, "File");
    frame->SetMenuBar(bar);
    // The toolkit's own SetMenuBar() takes a null pointer as an order to detach the current bar.
    // The frame class has to stop it before that.
    frame->SetMenuBar(nullptr);
    EXPECT_EQ(bar, frame->GetMenuBar());
    frame->Destroy();
}

} // namespace

namespace
{
// A window whose last member broadcasts while it is destroyed (as a page object that tells
// the library it goes), after the window's own destructor body has run.
bool gDying = false;
// Messages that reached a DyingDialog after its destructor body had begun; the test expects none.
int gLateMessages = 0;

class AnnouncesItsEnd
{
public:
    // Target 0 addresses every registered endpoint, so a dialog that is still registered would
    // receive the message sent by its own member.
    ~AnnouncesItsEnd() { VDCommBroadcast(VDCommMessage(MsgRefresh, 0, 0, VDString(), 0)); }
};

class DyingDialog : public VDwxDialog
{
public:
    DyingDialog(wxWindow* parent, int64_t endpointId)
        : VDwxDialog(endpointId, parent, wxID_ANY, "Dying dialog", wxPoint(100, 100), wxSize(200, 100))
    {
    }
    // The body runs before the members are destroyed, so the flag is already set when m_announcer
    // broadcasts.
    ~DyingDialog() override { gDying = true; }

    // Messages during the dialog's normal life are not counted, only passed on to the base class.
    void HandleMessage(const VDCommMessage& message) override
    {
        if (gDying)
            ++gLateMessages;
        VDwxDialog::HandleMessage(message);
    }

private:
    // Destroyed after the destructor body but before the VDwxDialog part. At that moment a virtual
    // call still lands in DyingDialog::HandleMessage(), so a message delivered too late would be
    // counted and not slip past the test.
    AnnouncesItsEnd m_announcer;
};
} // namespace

// A window leaves the registry when its destruction begins, by itself or with its parent:
// no message reaches it while the toolkit has yet to delete it or while its parts are
// destroyed, and no derived class has to remember a call of its own.
TEST_F(VDwxWinBaseTest, AWindowLeavesTheRegistryWhenItsDestructionBegins)
{
    const struct
    {
        const char* how;
        bool withParent;
    } cases[] = {{"destroyed itself", false}, {"destroyed with its parent", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        // The first case leaves the flag set. Without the reset, messages to the second dialog
        // during its normal life would count as late.
        gDying = false;
        gLateMessages = 0;
        TestFrame* parent = c.withParent ? new TestFrame(0) : nullptr;
        DyingDialog* dialog = new DyingDialog(parent, FakeObjectId(5));
        dialog->Show();
        // Without this check the test could pass for a dialog that was never registered and so
        // could receive nothing.
        ASSERT_TRUE(VDCommIsRegistered(dialog));
        if (c.withParent)
        {
            // The test makes no call on the dialog here; its removal has to follow from the
            // parent's destruction alone.
            parent->Destroy();
        }
        else
        {
            dialog->Destroy();
            // Deletion is deferred to the next idle time; the window is out already.
            EXPECT_FALSE(VDCommIsRegistered(dialog));
            VDCommBroadcast(VDCommMessage(MsgRefresh, 0, 0, VDString(), 0));
        }
        RunPendingEvents();
        // Proves that the destructor really ran; otherwise a count of zero would say nothing.
        EXPECT_TRUE(gDying);
        EXPECT_EQ(gLateMessages, 0);
    }
    gDying = false;
}
