#include "AppLibTestSupport.h"

#include <stdexcept>
#include <thread>

#include "AppLibRouter.h"
#include "VDMessageCodes.h"

using namespace applibtest;

namespace
{

class AppLibRouterTest : public AppLibTest
{
};

int CountCode(const std::vector<Received>& messages, int32_t code)
{
    int n = 0;
    for (const Received& m : messages)
        n += m.code == code ? 1 : 0;
    return n;
}

TEST_F(AppLibRouterTest, SplashIsAnsweredDuringTheCallWithAnIdBeyondThirtyTwoBits)
{
    Start();
    const auto answers = Send(MsgSplash);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, MsgSplash);
    EXPECT_EQ(answers[0].target, 0);
    EXPECT_EQ(answers[0].callDepth, 1);
    EXPECT_GT(answers[0].value, int64_t(1) << 32);

    // The splash window is reused: a second request names the same object.
    const auto again = Send(MsgSplash);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].value, answers[0].value);
}

TEST_F(AppLibRouterTest, AppStartedIsSentOnceOnTheFirstIdleTickEvenWhenTicksNest)
{
    Start();
    int nested = 0;
    OnReceive() = [&](const Received& m)
    {
        // A modal loop inside the user interface's handling brings more ticks.
        if (m.code == MsgAppStarted && nested++ < 3)
            Send(MsgIdle);
    };
    const auto first = Send(MsgIdle);
    ASSERT_EQ(CountCode(first, MsgAppStarted), 1);
    EXPECT_EQ(first[0].target, 0);
    EXPECT_EQ(first[0].callDepth, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Send(MsgIdle).empty());

    // A new start announces itself again.
    Restart();
    EXPECT_EQ(CountCode(Send(MsgIdle), MsgAppStarted), 1);
}

TEST_F(AppLibRouterTest, CloseRequestsAreAnsweredWithTheSameCodeToTheirExactTarget)
{
    struct Case
    {
        int32_t code;
        int64_t target;
    };
    const Case cases[] = {
        {MsgCloseApp, 0},
        {MsgCloseWindow, 7},
        {MsgCloseWindow, (int64_t(1) << 33) + 5}, // no truncation to 32 bits
        {MsgCloseWindow, -1},
        {MsgCloseWindow, int64_t(1) << 32}, // low 32 bits are 0, still not everybody
    };
    Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.code << " to " << c.target);
        const auto answers = Send(c.code, c.target);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, c.code);
        EXPECT_EQ(answers[0].target, c.target);
        EXPECT_EQ(answers[0].callDepth, 1);
    }
}

// The main window's questions as it is built: what the library offers, and the text for the
// bottom banner. Other command states and display-text requests are not the stand-in's.
TEST_F(AppLibRouterTest, TheMainWindowsStartQuestionsAreAnswered)
{
    Start();
    for (int64_t command : {int64_t(MsgDLIterationCreate), int64_t(MsgGlobalsCreate), int64_t(MsgDiagnostic)})
    {
        SCOPED_TRACE(command);
        const auto answers = Send(MsgCommandState, 0, command);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, MsgCommandState);
        EXPECT_EQ(answers[0].value, command);
        // Only the globals are offered.
        EXPECT_EQ(answers[0].text, command == MsgGlobalsCreate ? "1" : "0");
        EXPECT_EQ(answers[0].callDepth, 1);
    }
    EXPECT_TRUE(Send(MsgCommandState, 0, 0).empty());

    const auto display = Send(MsgDisplayText, 0, 0);
    ASSERT_EQ(display.size(), 1u);
    EXPECT_EQ(display[0].code, MsgDisplayText);
    EXPECT_EQ(display[0].value, -2);
    EXPECT_FALSE(display[0].text.empty());
    EXPECT_TRUE(Send(MsgDisplayText, 0, 48).empty());
}

TEST_F(AppLibRouterTest, CloseWindowAddressedToEverybodyClosesNothing)
{
    Start();
    EXPECT_TRUE(Send(MsgCloseWindow, 0).empty());
    EXPECT_NE(Trace().find("ignored code=1101 target=0"), std::string::npos);
}

TEST_F(AppLibRouterTest, AnAnswerEchoedBackIsNotAnsweredAgainButOtherRequestsAre)
{
    Start();
    int echoes = 0;
    std::vector<Received> nestedClose;
    OnReceive() = [&](const Received& m)
    {
        // A window that reacts to the close answer by asking to close again.
        if (m.code == MsgCloseApp && echoes++ < 5)
        {
            Send(MsgCloseApp);
            nestedClose = Send(MsgCloseWindow, 9);
        }
    };
    const auto answers = Send(MsgCloseApp);
    EXPECT_EQ(CountCode(answers, MsgCloseApp), 1);
    EXPECT_EQ(echoes, 1);
    ASSERT_EQ(nestedClose.size(), 1u);
    EXPECT_EQ(nestedClose[0].target, 9);
    EXPECT_NE(Trace().find("refused code=12 target=0"), std::string::npos);

    // Once the answer is out, the same request is answered again.
    OnReceive() = nullptr;
    EXPECT_EQ(CountCode(Send(MsgCloseApp), MsgCloseApp), 1);
}

TEST_F(AppLibRouterTest, TheEchoGuardHoldsOnlyTheAnswersBeingSentAtEveryDepth)
{
    // While the answer to "close window 7" is out, the same code to another
    // target is a request of its own and is answered; inside that answer both
    // answers under way are echoes, the outer one as well as the inner one.
    Start();
    std::vector<Received> inner;
    bool firstAnswer = true;
    OnReceive() = [&](const Received& m)
    {
        if (m.code != MsgCloseWindow)
            return;
        if (m.target == 7 && firstAnswer)
        {
            firstAnswer = false;
            inner = Send(MsgCloseWindow, 8);
        }
        else if (m.target == 8)
        {
            EXPECT_TRUE(Send(MsgCloseWindow, 7).empty()) << "the outer answer is still out";
            EXPECT_TRUE(Send(MsgCloseWindow, 8).empty()) << "the inner answer is out";
        }
    };
    const auto answers = Send(MsgCloseWindow, 7);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0].target, 7);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].target, 8);
    EXPECT_EQ(inner[0].callDepth, 2);
    EXPECT_NE(Trace().find("refused code=1101 target=7"), std::string::npos);
    EXPECT_NE(Trace().find("refused code=1101 target=8"), std::string::npos);

    // With every answer delivered, both are answered again.
    OnReceive() = nullptr;
    for (int64_t target : {7, 8})
    {
        const auto again = Send(MsgCloseWindow, target);
        ASSERT_EQ(again.size(), 1u) << target;
        EXPECT_EQ(again[0].target, target);
    }
}

TEST_F(AppLibRouterTest, CallsFromAnotherThreadAreRefusedAndReachNoWindow)
{
    Start();
    std::thread other([] { CallApp(MsgSplash, 0, "", 0, 0); });
    other.join();
    EXPECT_TRUE(Log().empty());
    EXPECT_NE(Trace().find("refused code=1011"), std::string::npos);
    // The main thread is still served.
    EXPECT_EQ(Send(MsgSplash).size(), 1u);
}

TEST_F(AppLibRouterTest, NothingReachesTheUserInterfaceOutsideTheLibrarysLifeOrOutsideACall)
{
    EXPECT_TRUE(Send(MsgSplash).empty());
    Start();
    // Outside every CallApp the library may not call the user interface.
    EXPECT_EQ(CallUI(MsgUIInfo, 0, "now", 0, 0), 0);
    EXPECT_TRUE(Log().empty());
    EXPECT_NE(Trace().find("dropped code=1000"), std::string::npos);

    // Inside one it may.
    OnReceive() = [](const Received& m)
    {
        if (m.code == MsgSplash)
            CallUI(MsgUIInfo, 0, "inside", 0, 0);
    };
    const auto answers = Send(MsgSplash);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].code, MsgUIInfo);
    EXPECT_EQ(answers[1].text, "inside");

    OnReceive() = nullptr;
    Stop();
    EXPECT_TRUE(Send(MsgSplash).empty());
    EXPECT_TRUE(Send(MsgIdle).empty());
}

TEST_F(AppLibRouterTest, UnknownMessagesAreTracedWithEveryFieldAndOtherwiseIgnored)
{
    Start();
    EXPECT_TRUE(Send(MsgCalculateSave, 77, -5, "name\twith \"tab\"\n", int64_t(1) << 40).empty());
    EXPECT_TRUE(Send(MsgIdle).size() == 1); // the start announcement only
    EXPECT_TRUE(WithoutBatchAnnounce(Send(MsgIdle)).empty());
    CallApp(MsgCalculateSave, 0, nullptr, 0, 0); // a null text is an empty text

    const std::string trace = Trace();
    EXPECT_NE(trace.find("ignored code=4137 target=77 value=-5 value2=1099511627776 "
                         "text=\"name\\twith \\\"tab\\\"\\n\""),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("ignored code=4137 target=0 value=0 value2=0 text=\"\""), std::string::npos);
    EXPECT_EQ(trace.find("code=0 "), std::string::npos) << "idle ticks are not traced";
}

TEST_F(AppLibRouterTest, TraceTextsAreEscapedAndShortened)
{
    EXPECT_STREQ(AppLibTrace::EscapeText(VDString("a\x01\x7f\\b")).c_str(), "a\\x01\\x7F\\\\b");
    const VDString longText(std::string(1500, 'x').c_str());
    const VDString shown = AppLibTrace::EscapeText(longText);
    EXPECT_EQ(shown.Length(), 1003);
    EXPECT_STREQ(shown.Right(3).c_str(), "...");
}

TEST_F(AppLibRouterTest, WithoutTheTraceVariableNoTraceIsWritten)
{
    ::unsetenv("TAVIK_APPLIB_TRACE");
    Start();
    Send(MsgCalculateSave);
    Stop();
    EXPECT_FALSE(std::filesystem::exists(tracePath));
}

TEST_F(AppLibRouterTest, AnExceptionFromTheUserInterfaceDoesNotEscapeTheLibrary)
{
    Start();
    OnReceive() = [](const Received&) { throw std::runtime_error("handler failed"); };
    EXPECT_NO_THROW(Send(MsgSplash));
    EXPECT_NO_THROW(Send(MsgIdle));
    OnReceive() = nullptr;
    EXPECT_EQ(Send(MsgCloseWindow, 3).size(), 1u);
}

TEST_F(AppLibRouterTest, AppDeInitCalledDuringACallWaitsForTheCallToEnd)
{
    Start();
    OnReceive() = [](const Received& m)
    {
        if (m.code == MsgCloseApp)
            AppDeInit();
    };
    EXPECT_EQ(Send(MsgCloseApp).size(), 1u);
    started = false; // the library has ended
    OnReceive() = nullptr;
    EXPECT_TRUE(Send(MsgSplash).empty());
    EXPECT_NE(Trace().find("note AppDeInit"), std::string::npos);
}

TEST_F(AppLibRouterTest, ASecondAppInitKeepsTheRunningLibrary)
{
    Start();
    const int64_t splash = Send(MsgSplash)[0].value;
    EXPECT_EQ(AppInit("Tavik"), 0);
    ASSERT_EQ(Send(MsgSplash).size(), 1u);
    EXPECT_EQ(Log().back().value, splash);
    EXPECT_TRUE(Send(MsgIdle).size() == 1);
}

} // namespace
