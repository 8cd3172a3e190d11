// The bridge to the application library: binding, the receiver, the silent
// unbound state and the synchronous request, against the in-process fake.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FakeAppLib.h"
#include "LoadedLibrary.h"
#include "TempFolder.h"
#include "VDError.h"
#include "VDMessageCodes.h"
#include "shell/VDwxEngine.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;

namespace
{

// Tests the bridge between the user interface and the application library, with FakeAppLib in the
// library's place. Calls to the library go through the bound entry points and are recorded by the
// fake; calls from the library enter at ReceiveFromEngine and are broadcast to the registered
// endpoints, of which RecordingEndpoint keeps what it was given. The binding and the registry are
// shared by the whole process, so tests of the unbound state unload first, and endpoints live only
// as long as their test. The cases at the end leave the user interface for good and therefore run
// in processes of their own.
class RecordingEndpoint : public VDCommObject
{
public:
    explicit RecordingEndpoint(int64_t id = 0) : VDCommObject(id, true) {}
    // The message is stored before the throw, so even a message that makes the endpoint fail shows
    // up in Received. A ThrowOnCode of 0 means that nothing throws.
    void HandleMessage(const VDCommMessage& message) override
    {
        Received.push_back(message);
        if (ThrowOnCode != 0 && message.Code == ThrowOnCode)
            throw VDError(VDUnexpectedErr, "deliberate", __FILE__, __LINE__, 1);
    }
    std::vector<VDCommMessage> Received;
    int32_t ThrowOnCode = 0;
};

TEST(VDwxEngine, UnboundBridgeAnswersZeroAndDeliversNothing)
{
    // The binding outlives a test, so whatever an earlier one left bound is removed first.
    UnloadEngineLibrary();
    RecordingEndpoint endpoint;
    EXPECT_FALSE(IsEngineLibraryLoaded());
    EXPECT_EQ(0, EngineAppInit("Tavik"));
    EXPECT_EQ(0, EngineCallApp(MsgIdle, 0, "", 0, 0));
    EXPECT_EQ(0, EngineCallUI(MsgIdle, 0, "", 0, 0));
    EngineAppDeInit();
    SetUIReceiver(&ReceiveFromEngine); // "SetUICommFunc" is not bound: nothing happens
    // Without a library both directions return 0, and the message does not come back to the
    // endpoint that sent it.
    EXPECT_EQ(0, endpoint.SendToApp(VDCommMessage(MsgOpenFile, 0, 0, "x", 0)));
    EXPECT_EQ(0, endpoint.SendToUI(VDCommMessage(MsgOpenFile, 0, 0, "x", 0)));
    EXPECT_TRUE(endpoint.Received.empty());
}

TEST(VDwxEngine, LibraryThatCannotBeLoadedLeavesTheBridgeUnbound)
{
    UnloadEngineLibrary();
    BindEngineLibrary("/nonexistent/folder/VDAppLib.so");
    EXPECT_FALSE(IsEngineLibraryLoaded());
    EXPECT_EQ(nullptr, GetEngineEntryPoints().CallApp);
}

// Files in the library's place that the loader must never map (it faulted
// inside on a truncated copy, and on a path of megabytes), and a complete
// library of someone else's, which loads but exports none of the six names.
TEST(VDwxEngine, FilesThatAreNoApplicationLibraryLeaveTheBridgeUnbound)
{
    const std::string runtime = tavik_test::LoadedRuntimeLibrary();
    ASSERT_FALSE(runtime.empty());
    TempFolder temp("engine");
    std::ifstream in(runtime, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The first 4096 bytes of a real library: the beginning of the file is genuine, but most of
    // what it refers to is cut off.
    ASSERT_TRUE(temp.Put("VDAppLib.so", bytes.substr(0, 4096)));

    // The second path is 9 << 20 = 9437184 letters after the slash, far beyond what a file system
    // accepts as a name. The third is the whole runtime library, so the loading itself succeeds
    // and only the missing names can rule it out.
    const std::string paths[] = {temp.File("VDAppLib.so"), "/" + std::string(9 << 20, 'a'), runtime};
    for (const std::string& path : paths)
    {
        // Shortened so that a failure message does not print the path of nine million letters.
        SCOPED_TRACE(path.substr(0, 80));
        UnloadEngineLibrary();
        SetEngineLibraryOpener(nullptr);
        BindEngineLibrary(VDString(path.c_str()));
        EXPECT_FALSE(IsEngineLibraryLoaded());
        EXPECT_EQ(nullptr, GetEngineEntryPoints().AppDeInit);
        EXPECT_EQ(nullptr, GetEngineEntryPoints().CallApp);
    }
}

TEST(VDwxEngine, ALibraryWithoutAnyOfTheSixNamesIsNoLibrary)
{
    const char* const names[] = {"AppInit", "AppDeInit",      "SetUICommFunc",
                                 "CallUI",  "SetAppCommFunc", "CallApp"};
    // Seven rounds: -1 leaves out all six names, and 0 to 5 keep exactly one of them.
    for (int kept = -1; kept < 6; ++kept)
    {
        SCOPED_TRACE(kept < 0 ? "none kept" : names[kept]);
        FakeAppLib library;
        for (int i = 0; i < 6; ++i)
            if (i != kept)
                library.OmitEntry(names[i]);
        library.Install();
        // One name of its own is enough to count as the library; the others stay unbound.
        EXPECT_EQ(kept >= 0, IsEngineLibraryLoaded());
        EngineAppDeInit();
        // Index 1 is AppDeInit, the only round in which the call can arrive; in the others the
        // entry is unbound and EngineAppDeInit does nothing.
        EXPECT_EQ(kept == 1 ? 1 : 0, library.CountCalls("AppDeInit"));
    }
}

TEST(VDwxEngine, BindsTheSixNamesAndUnloadClearsThem)
{
    FakeAppLib library;
    library.Install();
    // A reference to the bridge's own table, not a copy, so the same variable shows the entries
    // cleared after the unload below.
    const EngineEntryPoints& entries = GetEngineEntryPoints();
    EXPECT_TRUE(IsEngineLibraryLoaded());
    EXPECT_NE(nullptr, entries.AppInit);
    EXPECT_NE(nullptr, entries.AppDeInit);
    EXPECT_NE(nullptr, entries.SetUICommFunc);
    EXPECT_NE(nullptr, entries.SetAppCommFunc);
    EXPECT_NE(nullptr, entries.CallApp);
    // The "CallUI" slot holds the receiver, not the library's own entry.
    EXPECT_EQ(&ReceiveFromEngine, entries.CallUI);
    // Binding has already handed the receiver to the library, exactly once and before any AppInit.
    EXPECT_EQ((std::vector<std::string>{"SetUICommFunc"}), library.Calls());

    EXPECT_EQ(0, EngineAppInit("Tavik"));
    EngineAppDeInit();
    EXPECT_EQ((std::vector<std::string>{"SetUICommFunc", "AppInit Tavik", "AppDeInit"}), library.Calls());

    UnloadEngineLibrary();
    EXPECT_FALSE(IsEngineLibraryLoaded());
    EXPECT_EQ(nullptr, entries.AppInit);
    EXPECT_EQ(nullptr, entries.CallUI);
    EXPECT_EQ(nullptr, entries.CallApp);
}

TEST(VDwxEngine, MissingAppInitCountsAsInitialised)
{
    FakeAppLib library;
    library.OmitEntry("AppInit");
    // The -3 would come back if the entry were called after all, so the 0 below proves that the
    // bridge answered by itself.
    library.SetAppInitResult(-3);
    library.Install();
    EXPECT_TRUE(IsEngineLibraryLoaded());
    EXPECT_EQ(nullptr, GetEngineEntryPoints().AppInit);
    EXPECT_EQ(0, EngineAppInit("Tavik"));
    EXPECT_EQ(0, library.CountCalls("AppInit Tavik"));
}

TEST(VDwxEngine, WithoutSetUICommFuncTheReceiverIsNotInstalled)
{
    FakeAppLib library;
    library.OmitEntry("SetUICommFunc");
    library.Install();
    // With no entry to announce it through, the library never learns of the receiver, and the
    // bridge must not record one as installed either.
    EXPECT_FALSE(library.HasUIEntry());
    EXPECT_NE(&ReceiveFromEngine, GetEngineEntryPoints().CallUI);
}

TEST(VDwxEngine, LibraryCallsBecomeBroadcastsWithEveryValueIntact)
{
    FakeAppLib library;
    library.Install();
    RecordingEndpoint everybody;
    RecordingEndpoint object(FakeObjectId(1));

    const int64_t value = FakeObjectId(2);
    // Negative and wide at once, so both a lost sign and a cut to 32 bits would show in the
    // comparison.
    const int64_t value2 = -FakeObjectId(3);
    EXPECT_EQ(0, library.SendToUI(VDCommMessage(4230, FakeObjectId(1), value, "täxt", value2)));
    ASSERT_EQ(1u, object.Received.size());
    EXPECT_EQ(4230, object.Received[0].Code);
    EXPECT_EQ(FakeObjectId(1), object.Received[0].TargetId);
    EXPECT_EQ(value, object.Received[0].Value);
    EXPECT_EQ(value2, object.Received[0].Value2);
    EXPECT_EQ(VDString("täxt"), object.Received[0].Text);
    // Addressed to one object: the endpoint with id 0 does not take it.
    EXPECT_TRUE(everybody.Received.empty());
}

TEST(VDwxEngine, NullTextFromTheLibraryArrivesEmpty)
{
    FakeAppLib library;
    library.Install();
    RecordingEndpoint endpoint;
    // The null pointer has to be turned into an empty text before a message is built from it; the
    // endpoint sees a normal message.
    EXPECT_EQ(0, EngineCallUI(MsgIdle, 0, nullptr, 0, 0));
    ASSERT_EQ(1u, endpoint.Received.size());
    EXPECT_TRUE(endpoint.Received[0].Text.IsEmpty());
}

TEST(VDwxEngine, ExceptionsOfEndpointsNeverReachTheLibrary)
{
    FakeAppLib library;
    library.Install();
    // The order of the two declarations matters: the thrower is registered first, so the broadcast
    // reaches it before the other endpoint.
    RecordingEndpoint thrower;
    thrower.ThrowOnCode = 77;
    RecordingEndpoint after;
    EXPECT_EQ(0, library.SendToUI(VDCommMessage(77)));
    // The depth has to return to 0 although the broadcast was left by an exception; otherwise the
    // bridge would look as if it were still inside one.
    EXPECT_EQ(0, VDCommBroadcastDepth());
    // The broadcast of that message stops at the endpoint that threw.
    EXPECT_TRUE(after.Received.empty());
    // The next message arrives as usual: the failure ended one broadcast, not the delivery.
    EXPECT_EQ(0, library.SendToUI(VDCommMessage(78)));
    EXPECT_EQ(1u, after.Received.size());
}

TEST(VDwxEngine, RemovedReceiverSilencesLaterLibraryCalls)
{
    FakeAppLib library;
    library.Install();
    RecordingEndpoint endpoint;
    SetUIReceiver(nullptr);
    // The library is told the entry once more, and the entry now reaches nobody.
    EXPECT_EQ((std::vector<std::string>{"SetUICommFunc", "SetUICommFunc"}), library.Calls());
    EXPECT_EQ(0, library.SendToUI(VDCommMessage(MsgIdle)));
    EXPECT_TRUE(endpoint.Received.empty());
}

TEST(VDwxEngine, SendsReachCallAppWithTheirFields)
{
    FakeAppLib library;
    library.Install();
    VDCommObject endpoint(0, true);
    endpoint.SendToApp(VDCommMessage(4137, FakeObjectId(4), FakeObjectId(5), "name", FakeObjectId(6)));
    ASSERT_EQ(1u, library.Sent().size());
    const auto& sent = library.Sent()[0];
    EXPECT_EQ(4137, sent.Code);
    EXPECT_EQ(FakeObjectId(4), sent.TargetId);
    EXPECT_EQ(FakeObjectId(5), sent.Value);
    EXPECT_EQ(FakeObjectId(6), sent.Value2);
    EXPECT_EQ("name", sent.Text);
    // Sending to the library is no broadcast to endpoints, so the fake sees a depth of 0 while it
    // is called.
    EXPECT_EQ(0, sent.BroadcastDepth);
}

// Which answers a synchronous request to target 7 (or 0, or a 64-bit id) collects.
struct CollectCase
{
    const char* name;
    int64_t requestTarget;
    std::vector<VDCommMessage> answers;
    // 0 stands for no matching answer: the reply then has code 0 and an empty text.
    int32_t expectedCode;
    const char* expectedText;
};

// The test framework finds this by its name and prints the case by its label instead of as raw
// bytes.
void PrintTo(const CollectCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendRequestAndCollectTest : public ::testing::TestWithParam<CollectCase>
{
};

// The answers are registered before the request goes out, and the fake gives them while the
// request is still being sent. The collector therefore has to be listening before the send, and
// what it holds when the send returns is the reply.
TEST_P(SendRequestAndCollectTest, TakesOnlyTheRequestsCodeAddressedExactlyToItsTarget)
{
    const CollectCase& c = GetParam();
    FakeAppLib library;
    library.Install();
    for (const VDCommMessage& answer : c.answers)
        library.ReplyWith(MsgFetchURL, answer);
    const VDCommMessage reply =
        SendRequestAndCollect(VDCommMessage(MsgFetchURL, c.requestTarget, 0, "url", 0));
    EXPECT_EQ(c.expectedCode, reply.Code) << c.name;
    EXPECT_EQ(VDString(c.expectedText), reply.Text) << c.name;
    if (c.expectedCode != 0)
    {
        EXPECT_EQ(c.requestTarget, reply.TargetId) << c.name;
    }
    // The request itself must go out once and with its target unchanged, whatever answers came
    // back.
    ASSERT_EQ(1u, library.SentWithCode(MsgFetchURL).size());
    EXPECT_EQ(c.requestTarget, library.SentWithCode(MsgFetchURL)[0].TargetId);
}

// An id that does not fit 32 bits. The last case answers to its lower 32 bits alone and must be
// refused, which a comparison of truncated ids would not do.
const int64_t kBig = FakeObjectId(7);

INSTANTIATE_TEST_SUITE_P(
    Cases, SendRequestAndCollectTest,
    ::testing::Values(
        CollectCase{"no answer", 7, {}, 0, ""},
        CollectCase{"other code", 7, {VDCommMessage(2017, 7, 0, "a", 0)}, 0, ""},
        CollectCase{"to everybody", 7, {VDCommMessage(MsgFetchURL, 0, 0, "a", 0)}, 0, ""},
        CollectCase{"to a neighbour", 7, {VDCommMessage(MsgFetchURL, 8, 0, "a", 0)}, 0, ""},
        CollectCase{"exact", 7, {VDCommMessage(MsgFetchURL, 7, 0, "a", 0)}, MsgFetchURL, "a"},
        CollectCase{
            "first of two",
            7,
            {VDCommMessage(MsgFetchURL, 7, 0, "first", 0), VDCommMessage(MsgFetchURL, 7, 0, "second", 0)},
            MsgFetchURL,
            "first"},
        CollectCase{"after noise",
                    7,
                    {VDCommMessage(MsgFetchURL, 8, 0, "noise", 0), VDCommMessage(MsgFetchURL, 7, 0, "b", 0)},
                    MsgFetchURL,
                    "b"},
        CollectCase{"target 0", 0, {VDCommMessage(MsgFetchURL, 0, 0, "zero", 0)}, MsgFetchURL, "zero"},
        CollectCase{
            "64-bit target", kBig, {VDCommMessage(MsgFetchURL, kBig, 0, "big", 0)}, MsgFetchURL, "big"},
        CollectCase{
            "truncated target",
            kBig,
            {VDCommMessage(MsgFetchURL, static_cast<int64_t>(static_cast<uint32_t>(kBig)), 0, "cut", 0)},
            0,
            ""}),
    [](const ::testing::TestParamInfo<CollectCase>& info)
    {
        // Names of parameterised tests may hold only letters, digits and underscores, so "64-bit
        // target" becomes "64_bit_target". Two labels that differ only in punctuation would
        // collide here.
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(VDwxEngine, CollectorLeavesTheRegistryAfterTheRequest)
{
    FakeAppLib library;
    library.Install();
    library.ReplyWith(MsgFetchURL, VDCommMessage(MsgFetchURL, 0, 0, "x", 0));
    RecordingEndpoint keeper; // keeps the registry from being emptied
    // Taken while the keeper is the registered endpoint, so growth caused by the collector can be
    // measured against it.
    const int32_t before = VDCommRegistry().GetCount();
    SendRequestAndCollect(VDCommMessage(MsgFetchURL, 0, 0, "url", 0));
    // A slot can be empty, so the occupied ones are counted apart from the length: only the keeper
    // may remain, while the length may have grown by the one slot the collector used.
    int32_t occupied = 0;
    for (int32_t i = 0; i < VDCommRegistry().GetCount(); ++i)
        occupied += VDCommRegistry().GetAt(i) != nullptr ? 1 : 0;
    EXPECT_EQ(1, occupied);
    EXPECT_LE(VDCommRegistry().GetCount(), before + 1);
}

} // namespace

// Leaving the user interface (its display gone) tells the last step whether the windows may still
// be read: not when frames that held them were abandoned, as leaving a dialog the library shows
// abandons them; yes when nothing was under way. Each case ends its process, so each runs in one
// of its own; the exit code says what the last step was told.
namespace leaving
{
constexpr int32_t kAskForDialog = 4711;
constexpr int32_t kDialogShown = 4712;
// Both codes differ from 0, the code Leave ends with when the last step was not run, so the three
// outcomes cannot be confused.
constexpr int kToldIntact = 10;
constexpr int kToldAbandoned = 11;

// _Exit ends the process without destructors or exit handlers and need not write out buffered
// output, so the streams are flushed by hand first.
[[noreturn]] void Last(bool windowsIntact)
{
    std::fflush(nullptr);
    std::_Exit(windowsIntact ? kToldIntact : kToldAbandoned);
}

// The display goes while the library's dialog waits for the user: the window leaves from there.
class DialogWindow : public VDCommObject
{
public:
    DialogWindow() : VDCommObject(0, true) {}
    void HandleMessage(const VDCommMessage& message) override
    {
        if (message.Code == kDialogShown)
            EngineLeaveUserInterface(&Last);
    }
};

// During a dialog the path is nested: EngineCallApp sends 4711, the fake answers from inside that
// call with 4712, and the window leaves the interface from its handler. The frames of the library
// call are still open then, so the last step is told false and the process ends with 11. Without a
// dialog nothing is open and the code is 10.
void Leave(bool duringADialog)
{
    FakeAppLib library;
    library.Install();
    library.OnCode(kAskForDialog, [](FakeAppLib& lib, const tavik_test::FakeSent&)
                   { lib.SendToUI(VDCommMessage(kDialogShown)); });
    DialogWindow window;
    if (duringADialog)
        EngineCallApp(kAskForDialog, 0, "", 0, 0);
    else
        EngineLeaveUserInterface(&Last);
    // Reached only if leaving came back to its caller; the code 0 then fails both cases.
    std::_Exit(0);
}
} // namespace leaving

TEST(VDwxEngine, TheLastStepOfLeavingIsToldWhetherTheWindowsMayBeRead)
{
    // In this style the child process runs the test program anew up to this test instead of
    // continuing from a bare fork, so it does not depend on threads the parent may have running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* when;
        bool duringADialog;
        int told;
    } cases[] = {{"nothing under way", false, leaving::kToldIntact},
                 {"a dialog of the library waits", true, leaving::kToldAbandoned}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.when);
        // The empty pattern accepts any error output; the exit code alone decides.
        EXPECT_EXIT(leaving::Leave(c.duringADialog), ::testing::ExitedWithCode(c.told), "");
    }
}
