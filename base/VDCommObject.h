// Message endpoints, the process-wide endpoint registry and the broadcast that
// delivers one message to every registered endpoint.
//
// Every call between the user interface and the application library carries
// the same five values; the library's calls are turned into one VDCommMessage
// each and broadcast here. Registry, broadcast and id counters belong to the
// main thread and take no lock.
#pragma once

#include <cstdint>

#include "VDArray.h"
#include "VDObject.h"
#include "VDString.h"

// The call shape used in both directions across the library boundary. The
// text is never null on the sending side and belongs to the caller: it is
// valid only until the call returns.
typedef int32_t (*VDCommCallFunc)(int32_t code, int64_t value2, const char* text, int64_t value,
                                  int64_t targetId);

// One message: a plain value record.
class VDCommMessage
{
public:
    VDCommMessage(int32_t code = 0, int64_t targetId = 0, int64_t value = 0,
                  const VDString& text = VDString(), int64_t value2 = 0);

    int32_t GetCode() const { return Code; }
    int64_t GetTargetId() const { return TargetId; }
    int64_t GetMessageTarget() const { return TargetId; }
    int64_t GetValue() const { return Value; }
    // The low 32 bits, as the numbers that travel in the values are read.
    int32_t GetValueInt() const { return static_cast<int32_t>(static_cast<uint32_t>(Value)); }
    int32_t GetValue2() const { return static_cast<int32_t>(static_cast<uint32_t>(Value2)); }
    VDString GetText() const { return Text; }
    void SetTargetId(int64_t targetId) { TargetId = targetId; }

    int32_t Code;
    int64_t TargetId; // 0 addresses every endpoint
    int64_t Value;
    int64_t Value2;
    VDString Text;
};

class VDCommObject : public VDObject
{
public:
    // Every endpoint of the system registers; a temporary endpoint that only
    // sends one message uses id 0.
    explicit VDCommObject(int64_t id = 0, bool registerIt = true);
    ~VDCommObject() override;

    VDCommObject(const VDCommObject&) = delete;
    VDCommObject& operator=(const VDCommObject&) = delete;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;
    // Releasing the last reference also takes the endpoint out of the registry.
    int32_t Release() override;

    // Default: the message is addressed to everybody or to this id.
    virtual bool AcceptMessage(const VDCommMessage& message);
    virtual void HandleMessage(const VDCommMessage& message);
    // Sends to the application library; answers it sends during the call are
    // broadcast before this returns. 0 when no library is bound.
    virtual int32_t SendToApp(const VDCommMessage& message);
    // Sends through the user interface's own entry, which broadcasts it here.
    virtual int32_t SendToUI(const VDCommMessage& message);

    int64_t GetId() const { return Id; }
    void SetId(int64_t id) { Id = id; }
    // Gives an endpoint that mirrors no library object an id of its own,
    // derived from its class name and never handed out twice.
    void AssignId(const char* className);

private:
    int64_t Id;
};

// A temporary endpoint that gathers the replies to a synchronous request: it
// keeps only the messages addressed exactly to its id.
class VDMessageCollector : public VDCommObject
{
public:
    VDMessageCollector();
    ~VDMessageCollector() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;
    void HandleMessage(const VDCommMessage& message) override;

    virtual int32_t GetMessageCount() const;
    // A copy of the stored message; VDError 7 for an index outside the list.
    virtual VDCommMessage GetMessage(int32_t index) const;
    virtual void ClearMessages();

private:
    VDArray<VDCommMessage> Messages;
};

// Registry. Endpoints add and remove themselves; the registry holds plain
// pointers and owns nothing. A removed endpoint leaves an empty slot that a
// later registration reuses; the registry is emptied only when every slot is
// empty and no broadcast is running.
void VDCommRegister(VDCommObject* endpoint);
void VDCommUnregister(VDCommObject* endpoint);
bool VDCommIsRegistered(const VDCommObject* endpoint);
// The slots in order, empty ones as null.
const VDArray<VDCommObject*>& VDCommRegistry();

// Delivers the message to every registered endpoint in slot order. An endpoint
// registered during the broadcast behind the current position receives the
// message too; one removed before its turn does not. An exception from an
// endpoint ends the broadcast and passes on, with the depth restored.
void VDCommBroadcast(const VDCommMessage& message);
// Number of broadcasts now running; control handlers return at once while it
// is above 0 so that values the library sets are not sent back to it.
int32_t VDCommBroadcastDepth();

// The library bridge installs the entries that SendToApp and SendToUI call;
// null removes one (sends then return 0).
void VDCommSetAppEntry(VDCommCallFunc entry);
void VDCommSetUIEntry(VDCommCallFunc entry);
