/*
 * Drives frames through static calls, with the hooks and the quit flag in one function-local state
 * that lasts as long as the process. RunFrame sets the time, then alternates the hook phases with
 * posted work, scene loading, lifecycle steps and routines; it does no drawing or input of its
 * own, so such work comes in through hooks. Run repeats this on steady-clock time until Quit.
 */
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

// Hooks of all phases share one list in the order they were added; an empty `run` marks a removed
// one.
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
    int running = 0;  // phases under way: removals only blank their hook until the phase ends
};

LoopState& State() {
    static LoopState state;
    return state;
}

// By index, without a copy: a frame allocates nothing for its hooks. Hooks added meanwhile run from the
// next phase on.
void RunHooks(FramePhase phase) {
    LoopState& s = State();
    ++s.running;
    const std::size_t count = s.hooks.size();
    for (std::size_t i = 0; i < count; ++i)
        if (s.hooks[i].phase == phase && s.hooks[i].run) Guard(s.hooks[i].name, s.hooks[i].run);
    // Only the outermost phase erases, because shifting the entries would make an index loop still
    // under way skip one.
    if (--s.running == 0) std::erase_if(s.hooks, [](const Hook& h) { return !h.run; });
}

}  // namespace

int FrameLoop::AddHook(FramePhase phase, std::string name, std::function<void()> hook) {
    const int id = State().nextId++;
    State().hooks.push_back({id, phase, std::move(name), std::move(hook)});
    return id;
}

void FrameLoop::RemoveHook(int id) {
    LoopState& s = State();
    for (Hook& h : s.hooks)
        if (h.id == id) h.run = nullptr;
    if (s.running == 0) std::erase_if(s.hooks, [](const Hook& h) { return !h.run; });
}

void FrameLoop::RunFrame(double seconds) {
    Time::BeginFrame(seconds);
    RunHooks(FramePhase::Input);
    MainThreadQueue::Drain();
    Guard("scene loading", [] { SceneManager::ProcessPending(); });
    Lifecycle::RunStarts();
    Lifecycle::RunUpdates();
    RoutineScheduler::ResumeFrameWaits();
    // After update and its routines but before late update, so late-update code sees what these
    // hooks wrote this frame.
    RunHooks(FramePhase::Animation);
    Lifecycle::RunLateUpdates();
    RunHooks(FramePhase::Render);
    RoutineScheduler::ResumeEndOfFrame();
    Lifecycle::ProcessDestroyQueue();
}

void FrameLoop::Run() {
    using Clock = std::chrono::steady_clock;
    // A Quit made before Run is forgotten; one made during a frame takes effect after that frame
    // and its pacing sleep.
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
    // Quit steps go first, while the behaviours they are sent to still exist.
    Lifecycle::NotifyApplicationQuit();
    RoutineScheduler::Clear();
    SceneManager::Reset();
}

}  // namespace engine
