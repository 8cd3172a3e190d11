// The application object: its timer traffic, the application-level messages,
// the toolkit's sizer-flag checks and file drops.
#include <gtest/gtest.h>

#include <vector>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "FakeAppLib.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "shell/VDwxApp.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;
using tavik_test::FakeSent;

namespace
{

// Exercises VDwxApp against a fake application library, without a running main loop. Messages for
// the library go into the application's outgoing queue and leave it when a timer tick is handled;
// the fake records them, and Codes reduces that record to the codes so that a whole sequence can
// be compared at once. The other direction goes through the fake's SendToUI, which the application
// answers or acts on. The idle block and the busy cursor are counted in static state of the class,
// so a test that raises a count has to bring it back to 0.
std::vector<int32_t> Codes(const std::vector<FakeSent>& sent)
{
    std::vector<int32_t> codes;
    for (const FakeSent& s : sent)
        codes.push_back(s.Code);
    return codes;
}

class VDwxAppTest : public ::testing::Test
{
protected:
    // The static calls used in the tests act on whatever VDwxApp::Get returns, so each test first
    // makes sure that this is the fixture's own object.
    void SetUp() override
    {
        library.Install();
        ASSERT_EQ(app.get(), VDwxApp::Get());
    }

    // Calls the handler directly with an event of the application's timer, so a test decides when
    // a tick happens and waits for no real interval.
    void Tick()
    {
        wxTimerEvent event(app->GetTimer());
        app->OnTimer(event);
    }

    // Declared before the application and so destroyed after it: the library is still there while
    // the application goes.
    FakeAppLib library;
    tavik_test::TestApp<VDwxApp> app;
};

TEST_F(VDwxAppTest, TickWithEmptyQueueSendsIdle)
{
    Tick();
    ASSERT_EQ(1u, library.Sent().size());
    const FakeSent& idle = library.Sent()[0];
    EXPECT_EQ(MsgIdle, idle.Code);
    EXPECT_EQ(0, idle.TargetId);
    EXPECT_EQ(0, idle.Value);
    EXPECT_EQ("", idle.Text);
}

TEST_F(VDwxAppTest, TickSendsTheQueueInOrderAndNoIdle)
{
    app->QueueMessage(VDCommMessage(6, 0, 0, "a", 0));
    app->QueueMessage(VDCommMessage(4393, FakeObjectId(1), FakeObjectId(2), "b", FakeObjectId(3)));
    app->QueueMessage(VDCommMessage(6, 0, 0, "c", 0));
    Tick();
    ASSERT_EQ((std::vector<int32_t>{6, 4393, 6}), Codes(library.Sent()));
    EXPECT_EQ("a", library.Sent()[0].Text);
    EXPECT_EQ(FakeObjectId(1), library.Sent()[1].TargetId);
    EXPECT_EQ(FakeObjectId(2), library.Sent()[1].Value);
    EXPECT_EQ(FakeObjectId(3), library.Sent()[1].Value2);
    EXPECT_EQ("c", library.Sent()[2].Text);
    EXPECT_EQ(0, app->GetOutgoingQueue().GetCount());
    // The queue is empty by now, so this tick falls back to the idle message, the fourth code in
    // the list.
    Tick();
    EXPECT_EQ((std::vector<int32_t>{6, 4393, 6, MsgIdle}), Codes(library.Sent()));
}

TEST_F(VDwxAppTest, MessagesQueuedWhileSendingWaitForTheNextTick)
{
    // The handler queues 501 while 500 is still being sent. A tick that kept going until the queue
    // was empty would send both at once, and would not end at all if each send queued another
    // message.
    library.OnCode(500, [this](FakeAppLib&, const FakeSent&) { app->QueueMessage(VDCommMessage(501)); });
    app->QueueMessage(VDCommMessage(500));
    Tick();
    EXPECT_EQ((std::vector<int32_t>{500}), Codes(library.Sent()));
    Tick();
    EXPECT_EQ((std::vector<int32_t>{500, 501}), Codes(library.Sent()));
}

TEST_F(VDwxAppTest, TickSendsNothingWhileARequestIsOpen)
{
    app->QueueMessage(VDCommMessage(6, 0, 0, "file", 0));
    // Blocks are counted, not switched: one block holds back the first tick, a second block and
    // one unblock leave the count at 1 for the next tick, and the last unblock brings it to 0. The
    // queued message survives the wait and goes out with the third tick.
    VDwxApp::BlockIdle();
    Tick();
    VDwxApp::BlockIdle();
    VDwxApp::UnblockIdle();
    Tick();
    EXPECT_TRUE(library.Sent().empty());
    VDwxApp::UnblockIdle();
    EXPECT_EQ(0, VDwxApp::GetIdleBlockCount());
    Tick();
    EXPECT_EQ((std::vector<int32_t>{6}), Codes(library.Sent()));
}

TEST_F(VDwxAppTest, TranslateAnswersWithTheTextOrTheKeyItself)
{
    VDLanguage::Get()->AddStringText("Known =\n{\n\teng = Known text\n}\n", true);
    library.SendToUI(VDCommMessage(MsgTranslate, 0, 0, "Known", 0));
    library.SendToUI(VDCommMessage(MsgTranslate, 0, 0, "No such key anywhere", 0));
    // Addressed to another object: not the application's.
    library.SendToUI(VDCommMessage(MsgTranslate, FakeObjectId(1), 0, "Known", 0));
    const auto replies = library.SentWithCode(MsgTranslate);
    ASSERT_EQ(2u, replies.size());
    EXPECT_EQ("Known text", replies[0].Text);
    EXPECT_EQ(0, replies[0].TargetId);
    EXPECT_EQ("No such key anywhere", replies[1].Text);
    // The unknown key was recorded as missing.
    VDLanguage* language = VDLanguage::Get();
    ASSERT_GE(language->GetMissingStringsIndex(), 0);
    // Drops the text added above and the recorded missing key, so that later tests start with a
    // fresh language object.
    VDLanguage::DeleteInstance();
}

TEST_F(VDwxAppTest, BusyCursorCountsBeginAndEnd)
{
    struct Step
    {
        const char* text;
        int32_t count;
        bool busy;
    };
    // An end without a begin leaves the count at 0 instead of taking it to -1, which would swallow
    // the next begin. The lower-case command is not recognised, so the count stays at 1 there.
    const Step steps[] = {{"EndBusyCursor", 0, false},  {"BeginBusyCursor", 1, true},
                          {"BeginBusyCursor", 2, true}, {"EndBusyCursor", 1, true},
                          {"beginbusycursor", 1, true}, {"EndBusyCursor", 0, false},
                          {"EndBusyCursor", 0, false}};
    for (const Step& step : steps)
    {
        library.SendToUI(VDCommMessage(MsgWindowCommand, 0, 0, step.text, 0));
        EXPECT_EQ(step.count, VDwxApp::GetBusyCursorCount()) << step.text;
        EXPECT_EQ(step.busy, wxIsBusy()) << step.text;
    }
}

// The layouts drop flags that have no effect before they add an item; nothing
// else quiets the toolkit's sizer-flag checks, so flags written by hand that
// do nothing are still reported once the application object exists.
std::vector<wxString> gAssertions;
// The toolkit takes a plain function pointer as its handler, which cannot capture anything, so the
// messages go into a global.
void CollectAssertion(const wxString&, int, const wxString&, const wxString&, const wxString& message)
{
    gAssertions.push_back(message);
}

TEST_F(VDwxAppTest, SizerFlagChecksStayOn)
{
    ASSERT_EQ(app.get(), VDwxApp::Get());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "sizer");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    frame->SetSizer(sizer);
    gAssertions.clear();
    const wxAssertHandler_t previous = wxSetAssertHandler(&CollectAssertion);
    // A vertical sizer places its items along the vertical axis itself, so vertical centring has
    // no effect there and the toolkit's check raises an assertion.
    sizer->Add(new wxWindow(frame, wxID_ANY), 0, wxALIGN_CENTER_VERTICAL);
    // Put back before anything is checked, so that later assertions reach the usual handler again.
    wxSetAssertHandler(previous);
    frame->Destroy();
    ASSERT_EQ(1u, gAssertions.size());
    EXPECT_NE(wxString::npos, gAssertions[0].find("will be ignored in this sizer")) << gAssertions[0];
}

TEST_F(VDwxAppTest, DroppedFilesAreQueuedInOrderAndSentByOneTick)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "drop");
    VDwxApp::AttachFileDropTarget(frame, MsgOpenFile, FakeObjectId(4), 3, 5);
    // A null window has to be accepted and ignored; the test would crash here otherwise.
    VDwxApp::AttachFileDropTarget(nullptr, MsgOpenFile, 0, 0, 0);
    auto* target = dynamic_cast<VDwxFileDropTarget*>(frame->GetDropTarget());
    ASSERT_NE(nullptr, target);
    wxArrayString names;
    names.Add("/tmp/one.icc");
    // The two escaped bytes are one letter in UTF-8; the sent text must contain the same two bytes
    // again.
    names.Add(wxString::FromUTF8("/tmp/zwei \xc3\xa4.icc"));
    names.Add("/tmp/three.icm");
    EXPECT_TRUE(target->OnDropFiles(0, 0, names));
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(3, app->GetOutgoingQueue().GetCount());
    Tick();
    const auto sent = library.Sent();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ("/tmp/one.icc", sent[0].Text);
    EXPECT_EQ("/tmp/zwei \xc3\xa4.icc", sent[1].Text);
    EXPECT_EQ("/tmp/three.icm", sent[2].Text);
    for (const FakeSent& s : sent)
    {
        EXPECT_EQ(MsgOpenFile, s.Code);
        EXPECT_EQ(FakeObjectId(4), s.TargetId);
        EXPECT_EQ(3, s.Value);
        EXPECT_EQ(5, s.Value2);
    }
    frame->Destroy();
}

// OnInit and OnExit are called by hand, as no main loop runs here to call them; the timer has to
// run between the two and stop with the second.
TEST_F(VDwxAppTest, TimerTicksEvery250Milliseconds)
{
    EXPECT_TRUE(app->OnInit());
    EXPECT_TRUE(app->GetTimer().IsRunning());
    EXPECT_EQ(250, app->GetTimer().GetInterval());
    app->OnExit();
    EXPECT_FALSE(app->GetTimer().IsRunning());
}

TEST_F(VDwxAppTest, CloseAppWithoutARunningMainLoopIsHarmless)
{
    library.SendToUI(VDCommMessage(MsgCloseApp));
    // A depth of 0 shows that the broadcast of the close message has ended and is not still
    // counted as under way.
    EXPECT_EQ(0, VDCommBroadcastDepth());
}

} // namespace
