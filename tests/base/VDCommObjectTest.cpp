/*
 * Tests message endpoints that live in a shared registry of slots and are reached by broadcasts. A
 * broadcast walks the slots in order, holds a reference to the endpoint while its handler runs,
 * and counts its nesting depth. The tests steer this through Probe, whose handler can unregister,
 * release, create or throw in the middle of a walk, and then look at slots, depth and received
 * messages. The registry is global state, so each test has to leave it empty. The last tests
 * replace the application and UI entry points with plain functions that answer by broadcasting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "VDCommObject.h"
#include "VDError.h"
#include "VDMessageCodes.h"

namespace
{

// An endpoint with the default accept test whose handler records the message
// and then runs whatever the test wants it to do.
class Probe : public VDCommObject
{
public:
    // Passing true registers the endpoint during construction, so declaring a Probe is enough to
    // give it a slot. The log may be shared by several probes and then shows the order in which
    // they were visited.
    explicit Probe(int64_t id = 0, std::vector<Probe*>* log = nullptr) : VDCommObject(id, true), log(log) {}
    ~Probe() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

    void HandleMessage(const VDCommMessage& message) override
    {
        // Recorded before onHandle runs, so a message whose handler throws still counts as
        // received.
        received.push_back(message);
        if (log != nullptr)
            log->push_back(this);
        if (onHandle)
            onHandle(message);
    }

    std::vector<VDCommMessage> received;
    std::vector<Probe*>* log;
    std::function<void(const VDCommMessage&)> onHandle;
    // Points to a flag in the test, because the probe itself cannot be asked once it is gone.
    bool* destroyed = nullptr;
};

int32_t Slots()
{
    return VDCommRegistry().GetCount();
}

VDCommObject* Slot(int32_t i)
{
    return VDCommRegistry().GetAt(i);
}

// Every test starts and must end with an empty registry; a leak here would
// change slot numbers in the next test.
class VDCommObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(Slots(), 0); }
    // Probes local to a test body are already destroyed here, so a slot still in use belongs to a
    // heap probe that was not released. The entry points are cleared so that the next test starts
    // with nothing bound.
    void TearDown() override
    {
        EXPECT_EQ(Slots(), 0);
        EXPECT_EQ(VDCommBroadcastDepth(), 0);
        VDCommSetAppEntry(nullptr);
        VDCommSetUIEntry(nullptr);
    }
};

} // namespace

TEST_F(VDCommObjectTest, RegisteringTwiceKeepsOneSlotAndFreedSlotsAreReused)
{
    Probe a, b, c;
    // The constructor has already registered a, so this call must not add a fourth slot; neither
    // may the null pointer.
    VDCommRegister(&a);
    VDCommRegister(nullptr);
    ASSERT_EQ(Slots(), 3);

    VDCommUnregister(&b);
    ASSERT_EQ(Slots(), 3);
    EXPECT_EQ(Slot(0), &a);
    EXPECT_EQ(Slot(1), nullptr);
    EXPECT_EQ(Slot(2), &c);
    EXPECT_FALSE(VDCommIsRegistered(&b));
    EXPECT_FALSE(VDCommIsRegistered(nullptr));

    {
        Probe d;
        // The new endpoint fills the gap left by b instead of being appended, so the others keep
        // their slot numbers.
        EXPECT_EQ(Slot(1), &d);
        EXPECT_EQ(Slots(), 3);
        VDCommUnregister(&a);
        VDCommUnregister(&c);
        // Slots 0 and 2 are empty, but d still holds slot 1, so the registry is not cut down yet.
        EXPECT_EQ(Slots(), 3);
    }
    // The last endpoint leaving outside a broadcast empties the registry.
    EXPECT_EQ(Slots(), 0);
    // Unregistering what is not there changes nothing.
    VDCommUnregister(&a);
    EXPECT_EQ(Slots(), 0);
}

TEST_F(VDCommObjectTest, UnregisteredEndpointIsNotRegisteredAgainByItsDestructor)
{
    Probe* loose = new Probe();
    VDCommObject quiet(7, false);
    EXPECT_FALSE(VDCommIsRegistered(&quiet));
    EXPECT_EQ(Slots(), 1);
    // Drops the only reference, which destroys the probe and frees its slot. The second endpoint
    // is still alive but never took a slot, so the count falls to 0.
    loose->Release();
    EXPECT_EQ(Slots(), 0);
}

TEST_F(VDCommObjectTest, MessagesReachEndpointsByTarget)
{
    Probe zero(0), a(42), b(42), other(7);
    struct Case
    {
        int64_t target;
        int zeroGets, aGets, otherGets;
    };
    // Target 0 reaches all endpoints, another target only those with the same id, and 8 matches
    // nobody. An endpoint whose own id is 0 gets no message meant for 42.
    const Case cases[] = {{0, 1, 1, 1}, {42, 0, 1, 0}, {7, 0, 0, 1}, {8, 0, 0, 0}};
    for (const Case& c : cases)
    {
        zero.received.clear();
        a.received.clear();
        b.received.clear();
        other.received.clear();
        VDCommBroadcast(VDCommMessage(MsgRefresh, c.target, 5, "x", 6));
        EXPECT_EQ(static_cast<int>(zero.received.size()), c.zeroGets) << c.target;
        EXPECT_EQ(static_cast<int>(a.received.size()), c.aGets) << c.target;
        // Several endpoints may share an id; each handles the message.
        EXPECT_EQ(static_cast<int>(b.received.size()), c.aGets) << c.target;
        EXPECT_EQ(static_cast<int>(other.received.size()), c.otherGets) << c.target;
    }
    // The last case, target 8, left a with nothing, so the next message is sure to be at index 0.
    ASSERT_EQ(a.received.size(), 0u);
    VDCommBroadcast(VDCommMessage(MsgOpenFile, 42, 5, "file", 6));
    ASSERT_EQ(a.received.size(), 1u);
    EXPECT_EQ(a.received[0].GetCode(), MsgOpenFile);
    EXPECT_TRUE(a.received[0].GetText() == "file");
    EXPECT_EQ(a.received[0].GetValue(), 5);
    EXPECT_EQ(a.received[0].GetValue2(), 6);
}

TEST_F(VDCommObjectTest, EndpointsAreVisitedInSlotOrder)
{
    std::vector<Probe*> order;
    Probe a(0, &order), b(0, &order), c(0, &order);
    VDCommUnregister(&a);
    Probe d(0, &order); // takes a's slot 0
    VDCommBroadcast(VDCommMessage(MsgIdle));
    EXPECT_EQ(order, (std::vector<Probe*>{&d, &b, &c}));
}

TEST_F(VDCommObjectTest, EndpointRemovedDuringBroadcastIsSkippedAndItsSlotStaysEmpty)
{
    Probe a, b;
    a.onHandle = [&](const VDCommMessage&) { VDCommUnregister(&b); };
    VDCommBroadcast(VDCommMessage(MsgIdle));
    EXPECT_EQ(a.received.size(), 1u);
    EXPECT_EQ(b.received.size(), 0u);
    // Freeing b's slot does not shorten the registry, because a is still in slot 0.
    ASSERT_EQ(Slots(), 2);
    EXPECT_EQ(Slot(1), nullptr);
    // The slot is reused only by a later registration.
    Probe c;
    EXPECT_EQ(Slot(1), &c);
}

TEST_F(VDCommObjectTest, RegistryIsNotEmptiedWhileABroadcastRuns)
{
    Probe* a = new Probe();
    Probe* b = new Probe();
    a->onHandle = [&](const VDCommMessage&)
    {
        // The probe gives up its slot inside its own handler. That does not touch the owner's
        // reference, so both probes still need their Release below.
        VDCommUnregister(a);
        VDCommUnregister(b);
        // Every slot is empty now, but the broadcast is still walking them.
        EXPECT_EQ(Slots(), 2);
    };
    VDCommBroadcast(VDCommMessage(MsgIdle));
    EXPECT_EQ(b->received.size(), 0u);
    // The end of the broadcast does not clear the empty slots either; they are gone once the two
    // probes have been released.
    EXPECT_EQ(Slots(), 2);
    a->Release();
    b->Release();
    EXPECT_EQ(Slots(), 0);
}

TEST_F(VDCommObjectTest, EndpointAddedDuringBroadcastReceivesTheMessageWhenAppended)
{
    Probe a;
    Probe* late = nullptr;
    a.onHandle = [&](const VDCommMessage&)
    {
        // The new probe lands in slot 1, behind the one being visited. The walk must see the
        // registry's current length to reach it, not the length at the start.
        if (late == nullptr)
            late = new Probe();
    };
    VDCommBroadcast(VDCommMessage(MsgAppStarted, 0, 1));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(Slot(1), late);
    ASSERT_EQ(late->received.size(), 1u);
    EXPECT_EQ(late->received[0].GetCode(), MsgAppStarted);
    late->Release();
}

TEST_F(VDCommObjectTest, EndpointAddedDuringBroadcastIntoAnEarlierSlotMissesTheMessage)
{
    Probe gap, a;
    VDCommUnregister(&gap);
    Probe* late = nullptr;
    a.onHandle = [&](const VDCommMessage&)
    {
        // Slot 0 is free and gets reused, but the walk is already at slot 1 and does not go back.
        if (late == nullptr)
            late = new Probe();
    };
    VDCommBroadcast(VDCommMessage(MsgIdle));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(Slot(0), late);
    EXPECT_EQ(late->received.size(), 0u);
    late->Release();
}

TEST_F(VDCommObjectTest, HandlerExceptionRestoresDepthReleasesAndStopsTheBroadcast)
{
    Probe first, thrower, after;
    thrower.onHandle = [&](const VDCommMessage&)
    {
        // One reference belongs to the owner and one to the broadcast. The check after the throw
        // expects 1, so the broadcast's share must be released on the error path too.
        EXPECT_EQ(thrower.GetRefCount(), 2);
        VDTHROW(VDIndexError);
    };
    EXPECT_EQ(VDCommBroadcastDepth(), 0);
    try
    {
        VDCommBroadcast(VDCommMessage(MsgIdle));
        FAIL() << "the handler's error must pass on";
    }
    catch (const VDError& error)
    {
        EXPECT_EQ(error.code, VDIndexError);
    }
    EXPECT_EQ(VDCommBroadcastDepth(), 0);
    EXPECT_EQ(thrower.GetRefCount(), 1);
    EXPECT_EQ(first.received.size(), 1u);
    // The probe registered after the thrower gets nothing, because the error ends the walk at slot
    // 1.
    EXPECT_EQ(after.received.size(), 0u);
}

TEST_F(VDCommObjectTest, NestedBroadcastRunsInsideTheOuterOneAndEachLevelRestoresItsCount)
{
    int outerDepth = -1, innerDepth = -1, depthAfterInner = -1;
    Probe outer, inner;
    outer.onHandle = [&](const VDCommMessage& message)
    {
        // The nested broadcast reaches this probe as well. Without the check on the code it would
        // broadcast again from there without end.
        if (message.GetCode() != MsgIdle)
            return;
        outerDepth = VDCommBroadcastDepth();
        try
        {
            VDCommBroadcast(VDCommMessage(MsgRefresh));
        }
        catch (const std::runtime_error&)
        {
        }
        // Read after the nested broadcast failed at depth 2; the count must be back at 1, not 0,
        // since the outer walk is still going on.
        depthAfterInner = VDCommBroadcastDepth();
    };
    inner.onHandle = [&](const VDCommMessage& message)
    {
        if (message.GetCode() != MsgRefresh)
            return;
        innerDepth = VDCommBroadcastDepth();
        throw std::runtime_error("nested");
    };
    VDCommBroadcast(VDCommMessage(MsgIdle));
    EXPECT_EQ(outerDepth, 1);
    EXPECT_EQ(innerDepth, 2);
    EXPECT_EQ(depthAfterInner, 1);
    EXPECT_EQ(VDCommBroadcastDepth(), 0);
    // The outer broadcast went on to the inner endpoint after the nested one ended.
    EXPECT_EQ(inner.received.size(), 2u);
}

TEST_F(VDCommObjectTest, ReleasingTheLastReferenceRemovesTheEndpoint)
{
    bool destroyed = false;
    Probe* probe = new Probe(12);
    probe->destroyed = &destroyed;
    // The count goes 1, 2, 1, 0: the first Release leaves the probe registered, the second
    // destroys it.
    probe->AddRef();
    probe->Release();
    EXPECT_TRUE(VDCommIsRegistered(probe));
    EXPECT_EQ(probe->GetId(), 12);
    probe->Release();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Slots(), 0);
}

TEST_F(VDCommObjectTest, EndpointDroppedByItsOwnerDuringItsHandlerLivesUntilTheHandlerReturns)
{
    bool destroyed = false;
    bool aliveAfterDrop = false;
    Probe keep;
    Probe* dropped = new Probe();
    dropped->destroyed = &destroyed;
    dropped->onHandle = [&](const VDCommMessage&)
    {
        // Lowers the count from 2 to 1. Were this the last reference, the probe would be destroyed
        // together with the onHandle function that is still running.
        dropped->Release(); // the owner's reference
        aliveAfterDrop = !destroyed && VDCommIsRegistered(dropped);
    };
    Probe after;
    VDCommBroadcast(VDCommMessage(MsgIdle));
    EXPECT_TRUE(aliveAfterDrop);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Slot(1), nullptr);
    EXPECT_EQ(after.received.size(), 1u);
}

TEST_F(VDCommObjectTest, CollectorKeepsOnlyMessagesAddressedExactlyToItsId)
{
    VDMessageCollector collector;
    EXPECT_STREQ(collector.ClassName(), "VDMessageCollector");
    EXPECT_EQ(collector.Cast("VDCommObject"), &collector);
    EXPECT_GE(collector.GetId(), 1000);
    // An id is 1000 + bucket * 1000 + number, with buckets 0 to 99 and numbers 0 to 999, so the
    // highest is 100999.
    EXPECT_LE(collector.GetId(), 1000 + 99 * 1000 + 999);

    // Of the three messages only the one for 5 is kept. Target 0, which a Probe would handle, is
    // ignored here.
    collector.SetId(5);
    VDCommBroadcast(VDCommMessage(MsgFetchURL, 5, 0, "reply"));
    VDCommBroadcast(VDCommMessage(MsgFetchURL, 0, 0, "to everybody"));
    VDCommBroadcast(VDCommMessage(MsgFetchURL, 6, 0, "to another"));
    ASSERT_EQ(collector.GetMessageCount(), 1);
    EXPECT_TRUE(collector.GetMessage(0).GetText() == "reply");
    // With one message stored, index 0 is the only valid one; 1 is the first position past the
    // end.
    for (int32_t bad : {-1, 1, 1000})
    {
        try
        {
            collector.GetMessage(bad);
            ADD_FAILURE() << bad;
        }
        catch (const VDError& error)
        {
            EXPECT_EQ(error.code, VDIndexError);
        }
    }
    collector.ClearMessages();
    EXPECT_EQ(collector.GetMessageCount(), 0);

    // A collector for a request to everybody keeps answers to 0.
    collector.SetId(0);
    VDCommBroadcast(VDCommMessage(MsgFetchURL, 0, 0, "answer"));
    EXPECT_EQ(collector.GetMessageCount(), 1);
}

TEST_F(VDCommObjectTest, NamedIdsCountUpPerBucketAndFallBackToTheAddress)
{
    const char* name = "NamedIdTestEndpoint";
    const int64_t bucket = VDString(name).Hash() % 100;
    VDCommObject endpoint(0, false);
    endpoint.AssignId(name);
    // Takes the id apart to find the running number. It need not be 0, since earlier ids may have
    // come from the same bucket, so the loop counts on from whatever was handed out.
    const int64_t firstUsed = endpoint.GetId() - 1000 - bucket * 1000;
    ASSERT_GE(firstUsed, 0);
    ASSERT_LT(firstUsed, 1000);
    int64_t previous = endpoint.GetId();
    for (int64_t used = firstUsed + 1; used < 1000; ++used)
    {
        endpoint.AssignId(name);
        ASSERT_EQ(endpoint.GetId(), previous + 1);
        previous = endpoint.GetId();
    }
    // For bucket 37, say, ids run from 38000 to 38999. The next request has no number left and
    // must not spill into bucket 38, so the object's address is used.
    EXPECT_EQ(previous, 1000 + bucket * 1000 + 999);
    endpoint.AssignId(name);
    EXPECT_EQ(endpoint.GetId(), static_cast<int64_t>(reinterpret_cast<intptr_t>(&endpoint)));
}

namespace
{

struct AppCall
{
    int32_t code;
    int64_t value2;
    std::string text;
    // Kept apart because a null text and an empty one are both stored as "" in text.
    bool textWasNull;
    int64_t value;
    int64_t target;
};
// Global because the entry point is a plain function pointer, which cannot carry a test's local
// state.
std::vector<AppCall> gAppCalls;

int32_t FakeCallApp(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId)
{
    // The text is copied into a std::string, so the record does not depend on the caller's pointer
    // after the call.
    gAppCalls.push_back({code, value2, text != nullptr ? text : "", text == nullptr, value, targetId});
    // Answers during the call, as the library does.
    VDCommBroadcast(VDCommMessage(code, targetId, 0, "answer"));
    // An arbitrary value that lets the test see the entry point's result come back through
    // SendToApp.
    return 77;
}

int32_t FakeReceiver(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId)
{
    VDCommBroadcast(VDCommMessage(code, targetId, value, text != nullptr ? text : "", value2));
    return 0;
}

} // namespace

TEST_F(VDCommObjectTest, SendToAppPassesTheFiveValuesAndAnswersArriveDuringTheCall)
{
    VDCommObject sender(0);
    EXPECT_EQ(sender.SendToApp(VDCommMessage(MsgIdle)), 0); // no library bound

    gAppCalls.clear();
    VDCommSetAppEntry(&FakeCallApp);
    VDMessageCollector collector;
    collector.SetId(9);
    // 0x100000002 does not fit in 32 bits, so the second value must cross the entry point whole.
    // The answer is broadcast to target 9 and is in the collector by the time the call returns.
    EXPECT_EQ(collector.SendToApp(VDCommMessage(MsgPrefsGetSet, 9, 3, VDString(), 0x100000002LL)), 77);
    ASSERT_EQ(gAppCalls.size(), 1u);
    EXPECT_EQ(gAppCalls[0].code, MsgPrefsGetSet);
    EXPECT_EQ(gAppCalls[0].value2, 0x100000002LL);
    EXPECT_FALSE(gAppCalls[0].textWasNull); // an empty text still goes as a text
    EXPECT_EQ(gAppCalls[0].text, "");
    EXPECT_EQ(gAppCalls[0].value, 3);
    EXPECT_EQ(gAppCalls[0].target, 9);
    ASSERT_EQ(collector.GetMessageCount(), 1);
    EXPECT_TRUE(collector.GetMessage(0).GetText() == "answer");

    // Created after the application call, so it sees the splash message but not the earlier
    // answer.
    Probe listener(0);
    VDCommSetUIEntry(&FakeReceiver);
    EXPECT_EQ(sender.SendToUI(VDCommMessage(MsgSplash, 0, 4, "splash")), 0);
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0].GetValue(), 4);
}

TEST(VDCommMessageTest, ValuesAreReadWholeOrAsTheirLow32Bits)
{
    const VDCommMessage message(MsgUIReply, 0x123456789LL, 0x1FFFFFFFFLL, "t", 0x200000005LL);
    EXPECT_EQ(message.GetTargetId(), 0x123456789LL);
    EXPECT_EQ(message.GetValue(), 0x1FFFFFFFFLL);
    // The low 32 bits of 0x1FFFFFFFF are all ones, which is -1 as a signed number. The second
    // value is cut down the same way: 0x200000005 reads as 5.
    EXPECT_EQ(message.GetValueInt(), -1);
    EXPECT_EQ(message.GetValue2(), 5);
    VDCommMessage copy = message;
    // Changing the copy's target must leave the original message with its own.
    copy.SetTargetId(3);
    EXPECT_EQ(copy.GetMessageTarget(), 3);
    EXPECT_EQ(message.GetTargetId(), 0x123456789LL);
    EXPECT_TRUE(copy.GetText() == "t");
}
