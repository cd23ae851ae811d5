// The empty frame loop with many live behaviours, and routine resumption, per frame, with the heap
// allocations per frame (none are expected). Each benchmark runs on a runtime of its own.
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

class Idle : public Behaviour {
protected:
    void OnUpdate() override { benchmark::DoNotOptimize(this); }
};

class Waiter : public Behaviour {
public:
    Routine Forever() {
        for (;;) co_await NextFrame{};
    }
};

void RunMeasured(Runtime& runtime, benchmark::State& state) {
    // The first frames: start steps, and the routine lists growing to their size (they trade buffers).
    for (int i = 0; i < 3; ++i) runtime.RunFrame(1.0 / 60.0);
    const long before = testing_support::allocations.load();
    for (auto _ : state) runtime.RunFrame(1.0 / 60.0);
    state.counters["allocs_per_frame"] =
        static_cast<double>(testing_support::allocations.load() - before) / static_cast<double>(state.iterations());
}

void EmptyFrameLoop(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < state.range(0); ++i) SceneObject::Create("idle")->AddComponent<Idle>();
    RunMeasured(runtime, state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RoutineResumption(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < state.range(0); ++i) {
        auto* waiter = SceneObject::Create("waiter")->AddComponent<Waiter>();
        waiter->StartRoutine(waiter->Forever());
    }
    RunMeasured(runtime, state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Reference: the same loop with no objects at all.
void BareFrame(benchmark::State& state) {
    Runtime runtime;
    RunMeasured(runtime, state);
}

}  // namespace

BENCHMARK(BareFrame);
BENCHMARK(EmptyFrameLoop)->Arg(1000);
BENCHMARK(RoutineResumption)->Arg(1000);
BENCHMARK_MAIN();
