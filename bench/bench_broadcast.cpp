// Cost of delivering one message to every registered endpoint, against the plain reference: one
// virtual call per object over the same number of objects. The reference-counting steps the
// broadcast takes on each endpoint are timed alone beside them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchWork.h"
#include "VDCommObject.h"
#include "VDMessageCodes.h"

namespace
{

// Default accept test; the handler does the least a real one does.
class Sink : public VDCommObject
{
public:
    explicit Sink(bool registerIt) : VDCommObject(0, registerIt) {}
    void HandleMessage(const VDCommMessage& message) override
    {
        handled += message.Code + 1;
        benchmark::DoNotOptimize(handled);
    }
    int64_t handled = 0;
};

std::vector<Sink*> MakeSinks(int64_t count, bool registerThem)
{
    std::vector<Sink*> sinks;
    for (int64_t i = 0; i < count; ++i)
        sinks.push_back(new Sink(registerThem));
    return sinks;
}

// Whether each sink handled the message as often as it should have.
bool EachHandled(const std::vector<Sink*>& sinks, benchmark::State& state, int32_t code,
                 size_t only = SIZE_MAX)
{
    for (size_t i = 0; i < sinks.size(); ++i)
    {
        const int64_t expected = only == SIZE_MAX || only == i ? int64_t(state.iterations()) * (code + 1) : 0;
        if (sinks[i]->handled != expected)
            return false;
    }
    return true;
}

void DropSinks(std::vector<Sink*>& sinks)
{
    for (Sink* sink : sinks)
        sink->Release();
    sinks.clear();
}

void BM_Broadcast(benchmark::State& state)
{
    std::vector<Sink*> sinks = MakeSinks(state.range(0), true);
    const VDCommMessage message(MsgIdle, 0, 1, "idle");
    for (auto _ : state)
        VDCommBroadcast(message);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    bench_work::Check(state, EachHandled(sinks, state, MsgIdle), "not every endpoint handled the message");
    DropSinks(sinks);
}

// A message to one id: every endpoint is visited, only one handles it.
void BM_BroadcastToOneTarget(benchmark::State& state)
{
    std::vector<Sink*> sinks = MakeSinks(state.range(0), true);
    sinks.back()->SetId(42);
    const VDCommMessage message(MsgRefresh, 42, 1, "refresh");
    for (auto _ : state)
        VDCommBroadcast(message);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    bench_work::Check(state, EachHandled(sinks, state, MsgRefresh, sinks.size() - 1),
                      "the message did not reach its one target alone");
    DropSinks(sinks);
}

void BM_PlainVirtualLoop(benchmark::State& state)
{
    std::vector<Sink*> sinks = MakeSinks(state.range(0), false);
    std::vector<VDCommObject*> objects(sinks.begin(), sinks.end());
    const VDCommMessage message(MsgIdle, 0, 1, "idle");
    for (auto _ : state)
    {
        for (VDCommObject* object : objects)
            object->HandleMessage(message);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    bench_work::Check(state, EachHandled(sinks, state, MsgIdle), "not every object handled the message");
    DropSinks(sinks);
}

// What the broadcast's own reference costs alone: one AddRef and one Release
// per endpoint, each an atomic read-modify-write.
void BM_ReferenceStepsOnly(benchmark::State& state)
{
    std::vector<Sink*> sinks = MakeSinks(state.range(0), false);
    std::vector<VDCommObject*> objects(sinks.begin(), sinks.end());
    for (auto _ : state)
    {
        for (VDCommObject* object : objects)
        {
            object->AddRef();
            object->Release();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    DropSinks(sinks);
}

} // namespace

BENCHMARK(BM_Broadcast)->Arg(8)->Arg(64)->Arg(512);
BENCHMARK(BM_BroadcastToOneTarget)->Arg(8)->Arg(64)->Arg(512);
BENCHMARK(BM_PlainVirtualLoop)->Arg(8)->Arg(64)->Arg(512);
BENCHMARK(BM_ReferenceStepsOnly)->Arg(8)->Arg(64)->Arg(512);

int main(int argc, char** argv)
{
    return bench_work::RunSpecified(argc, argv);
}
