// The empty frame loop with many live behaviours, and routine resumption, per frame.
#include "engine/core/Log.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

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

void EmptyFrameLoop(benchmark::State& state) {
    SceneManager::Reset();
    for (int i = 0; i < state.range(0); ++i) SceneObject::Create("idle")->AddComponent<Idle>();
    for (auto _ : state) FrameLoop::RunFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SceneManager::Reset();
}

void RoutineResumption(benchmark::State& state) {
    SceneManager::Reset();
    for (int i = 0; i < state.range(0); ++i) {
        auto* waiter = SceneObject::Create("waiter")->AddComponent<Waiter>();
        waiter->StartRoutine(waiter->Forever());
    }
    for (auto _ : state) FrameLoop::RunFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    RoutineScheduler::Clear();
    SceneManager::Reset();
}

// Reference: the same loop with no objects at all.
void BareFrame(benchmark::State& state) {
    SceneManager::Reset();
    for (auto _ : state) FrameLoop::RunFrame(1.0 / 60.0);
}

}  // namespace

BENCHMARK(BareFrame);
BENCHMARK(EmptyFrameLoop)->Arg(1000);
BENCHMARK(RoutineResumption)->Arg(1000);
BENCHMARK_MAIN();
