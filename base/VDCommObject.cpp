#include "VDCommObject.h"

#include "VDError.h"

namespace
{

const int32_t kIdCounterCount = 100;
const int64_t kIdsPerBucket = 1000;

struct CommState
{
    VDArray<VDCommObject*> registry;
    VDArray<int64_t> idCounters;
    int32_t broadcastDepth = 0;
    VDCommCallFunc appEntry = nullptr;
    VDCommCallFunc uiEntry = nullptr;
};

// Built on first use and never destroyed: endpoints that are process-wide
// objects may unregister after static destruction has begun.
CommState& State()
{
    static CommState* state = []
    {
        CommState* s = new CommState;
        s->idCounters.SetSize(kIdCounterCount, -1);
        for (int32_t i = 0; i < kIdCounterCount; ++i)
            s->idCounters.ElementAt(i) = 0;
        return s;
    }();
    return *state;
}

// Keeps the depth right however the broadcast is left.
class DepthGuard
{
public:
    explicit DepthGuard(int32_t& depth) : depth(depth) { ++depth; }
    ~DepthGuard() { Leave(); }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

    void Leave()
    {
        if (!left)
            --depth;
        left = true;
    }

private:
    int32_t& depth;
    bool left = false;
};

int32_t CallEntry(VDCommCallFunc entry, const VDCommMessage& message)
{
    if (entry == nullptr)
        return 0;
    const char* text = message.Text.c_str();
    return entry(message.Code, message.Value2, text != nullptr ? text : "", message.Value, message.TargetId);
}

} // namespace

// ---------------------------------------------------------------- VDCommMessage

VDCommMessage::VDCommMessage(int32_t code, int64_t targetId, int64_t value, const VDString& text,
                             int64_t value2)
    : Code(code), TargetId(targetId), Value(value), Value2(value2), Text(text)
{
}

// ----------------------------------------------------------------- VDCommObject

VDCommObject::VDCommObject(int64_t id, bool registerIt) : Id(id)
{
    if (registerIt)
        VDCommRegister(this);
}

VDCommObject::~VDCommObject()
{
    VDCommUnregister(this);
}

VDCastBase* VDCommObject::Cast(const char* className)
{
    return IsClassName(className, "VDCommObject") ? this : VDObject::Cast(className);
}

const char* VDCommObject::ClassName() const
{
    return "VDCommObject";
}

int32_t VDCommObject::Release()
{
    if (GetRefCount() == 1)
    {
        VDCommUnregister(this);
        Id = 0;
    }
    return VDObject::Release();
}

bool VDCommObject::AcceptMessage(const VDCommMessage& message)
{
    return message.TargetId == Id || message.TargetId == 0;
}

void VDCommObject::HandleMessage(const VDCommMessage&)
{
}

int32_t VDCommObject::SendToApp(const VDCommMessage& message)
{
    return CallEntry(State().appEntry, message);
}

int32_t VDCommObject::SendToUI(const VDCommMessage& message)
{
    return CallEntry(State().uiEntry, message);
}

void VDCommObject::AssignId(const char* className)
{
    VDArray<int64_t>& counters = State().idCounters;
    const int64_t ownAddress = static_cast<int64_t>(reinterpret_cast<intptr_t>(this));
    if (counters.GetCount() == 0)
    {
        Id = ownAddress;
        return;
    }
    const uint32_t hash = VDString(className != nullptr ? className : "").Hash();
    const int32_t bucket = static_cast<int32_t>(hash % static_cast<uint32_t>(counters.GetCount()));
    const int64_t used = counters.GetAt(bucket);
    if (used < kIdsPerBucket)
    {
        counters.ElementAt(bucket) = used + 1;
        Id = kIdsPerBucket + bucket * kIdsPerBucket + used;
    }
    else
    {
        // The bucket's ids are used up; the address is unique while the object lives.
        Id = ownAddress;
    }
}

// ----------------------------------------------------------- VDMessageCollector

VDMessageCollector::VDMessageCollector() : VDCommObject(0, true)
{
    AssignId("VDMessageCollector");
}

VDMessageCollector::~VDMessageCollector() = default;

VDCastBase* VDMessageCollector::Cast(const char* className)
{
    return IsClassName(className, "VDMessageCollector") ? this : VDCommObject::Cast(className);
}

const char* VDMessageCollector::ClassName() const
{
    return "VDMessageCollector";
}

void VDMessageCollector::HandleMessage(const VDCommMessage& message)
{
    // Only replies addressed exactly to this id count; messages to everybody
    // pass the default accept test but are not answers.
    if (message.TargetId == GetId())
        Messages.InsertAt(Messages.GetCount(), message);
}

int32_t VDMessageCollector::GetMessageCount() const
{
    return Messages.GetCount();
}

VDCommMessage VDMessageCollector::GetMessage(int32_t index) const
{
    return Messages.GetAt(index);
}

void VDMessageCollector::ClearMessages()
{
    Messages.Clear();
}

// --------------------------------------------------------- registry, broadcast

void VDCommRegister(VDCommObject* endpoint)
{
    if (endpoint == nullptr || VDCommIsRegistered(endpoint))
        return;
    VDArray<VDCommObject*>& registry = State().registry;
    const int32_t count = registry.GetCount();
    for (int32_t i = 0; i < count; ++i)
    {
        if (registry.GetAt(i) == nullptr)
        {
            registry.ElementAt(i) = endpoint;
            return;
        }
    }
    registry.InsertAt(count, endpoint);
}

void VDCommUnregister(VDCommObject* endpoint)
{
    CommState& state = State();
    VDArray<VDCommObject*>& registry = state.registry;
    bool allEmpty = true;
    const int32_t count = registry.GetCount();
    for (int32_t i = 0; i < count; ++i)
    {
        VDCommObject* slot = registry.GetAt(i);
        if (slot != nullptr && slot == endpoint)
        {
            registry.ElementAt(i) = nullptr;
            slot = nullptr;
        }
        if (slot != nullptr)
            allEmpty = false;
    }
    // Never compacted during a broadcast: that would make it skip or repeat endpoints.
    if (allEmpty && count > 0 && state.broadcastDepth <= 0)
        registry.Clear();
}

bool VDCommIsRegistered(const VDCommObject* endpoint)
{
    if (endpoint == nullptr)
        return false;
    const VDArray<VDCommObject*>& registry = State().registry;
    const int32_t count = registry.GetCount();
    for (int32_t i = 0; i < count; ++i)
    {
        if (registry.GetAt(i) == endpoint)
            return true;
    }
    return false;
}

const VDArray<VDCommObject*>& VDCommRegistry()
{
    return State().registry;
}

void VDCommBroadcast(const VDCommMessage& message)
{
    CommState& state = State();
    DepthGuard depth(state.broadcastDepth);
    // The length is read again at every step: handlers may register endpoints.
    for (int32_t i = 0; i < state.registry.GetCount(); ++i)
    {
        VDCommObject* endpoint = state.registry.GetAt(i);
        // Whether it takes the message is only asked: most endpoints do not, and go
        // without the two atomic reference changes.
        if (endpoint == nullptr || !endpoint->AcceptMessage(message))
            continue;
        // The broadcast's own reference keeps an endpoint alive whose owner
        // lets go of it while it handles the message.
        endpoint->AddRef();
        try
        {
            endpoint->HandleMessage(message);
        }
        catch (...)
        {
            // The depth goes back first, so that this release, should it end
            // the endpoint, may empty the registry outside any broadcast.
            depth.Leave();
            endpoint->Release();
            throw;
        }
        endpoint->Release();
    }
}

int32_t VDCommBroadcastDepth()
{
    return State().broadcastDepth;
}

void VDCommSetAppEntry(VDCommCallFunc entry)
{
    State().appEntry = entry;
}

void VDCommSetUIEntry(VDCommCallFunc entry)
{
    State().uiEntry = entry;
}
