#include "engine/scene/FrameLoop.h"

#include "engine/core/Guard.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Hook {
    int id;
    FramePhase phase;
    std::string name;
    std::function<void()> run;
};

struct LoopState {
    std::vector<Hook> hooks;
    int nextId = 1;
    bool quit = false;
};

LoopState& State() {
    static LoopState state;
    return state;
}

void RunHooks(FramePhase phase) {
    const std::vector<Hook> hooks = State().hooks;
    for (const Hook& hook : hooks)
        if (hook.phase == phase) Guard(hook.name, hook.run);
}

}  // namespace

int FrameLoop::AddHook(FramePhase phase, std::string name, std::function<void()> hook) {
    const int id = State().nextId++;
    State().hooks.push_back({id, phase, std::move(name), std::move(hook)});
    return id;
}

void FrameLoop::RemoveHook(int id) {
    std::erase_if(State().hooks, [id](const Hook& h) { return h.id == id; });
}

void FrameLoop::RunFrame(double seconds) {
    Time::BeginFrame(seconds);
    RunHooks(FramePhase::Input);
    MainThreadQueue::Drain();
    Guard("scene loading", [] { SceneManager::ProcessPending(); });
    Lifecycle::RunStarts();
    Lifecycle::RunUpdates();
    RoutineScheduler::ResumeFrameWaits();
    RunHooks(FramePhase::Animation);
    Lifecycle::RunLateUpdates();
    RunHooks(FramePhase::Render);
    RoutineScheduler::ResumeEndOfFrame();
    Lifecycle::ProcessDestroyQueue();
}

void FrameLoop::Run() {
    using Clock = std::chrono::steady_clock;
    State().quit = false;
    auto last = Clock::now();
    while (!State().quit) {
        const auto frameStart = Clock::now();
        RunFrame(std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        const int fps = Time::targetFrameRate();
        if (fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
    }
}

void FrameLoop::Quit() { State().quit = true; }
bool FrameLoop::quitRequested() { return State().quit; }

void FrameLoop::SetApplicationPaused(bool paused) { Lifecycle::NotifyApplicationPause(paused); }

void FrameLoop::Shutdown() {
    Lifecycle::NotifyApplicationQuit();
    RoutineScheduler::Clear();
    SceneManager::Reset();
}

}  // namespace engine
