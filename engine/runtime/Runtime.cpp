/*
 * Runs the engine's frame and decides when its systems begin and end. Making a Runtime claims the
 * single slot and then makes the systems in member order. Run measures wall time and passes it to
 * RunFrame, which steps the systems in a fixed order and lets the program's hooks in at three
 * points. Quit only sets a flag that Run reads between frames, so the frame under way is still
 * completed. Shutdown ends the program's objects, and the destructor calls it while the systems
 * still exist.
 */
#include "engine/runtime/Runtime.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/host/HostChannel.h"
#include "engine/input/Input.h"
#include "engine/net/WebClient.h"
#include "engine/os/Screen.h"
#include "engine/os/SystemBars.h"
#include "engine/os/Vibration.h"
#include "engine/render/Display.h"
#include "engine/runtime/WindowFocus.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiRenderer.h"
#include "engine/video/VideoPlayerComponent.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

// Not owned. Stays set until the last line of the destructor, so steps run by Shutdown can still
// call Current.
Runtime* current = nullptr;

}  // namespace

// Called from the initializer of the first member: a throw here leaves the constructor before any
// system is made, and the refused object's destructor never runs, so `current` keeps pointing at
// the first runtime.
bool Runtime::Claim(Runtime* runtime) {
    if (current) throw std::logic_error("an engine::Runtime is already running; end it before making another");
    current = runtime;
    return true;
}

Runtime::Runtime()
    : claimed_(Claim(this)),
      log_(Log::NewSystem()),
      time_(Time::NewSystem()),
      postedWork_(MainThreadQueue::NewSystem()),
      routines_(RoutineScheduler::NewSystem()),
      buildOrder_(SceneRegistry::NewSystem()),
      objects_(Lifecycle::NewSystem()),
      scenes_(SceneManager::NewSystem()),
      input_(Input::NewSystem()),
      screen_(Screen::NewSystem()),
      systemBars_(SystemBars::NewSystem()),
      vibration_(Vibration::NewSystem()),
      renderer_(Renderer::NewSystem()),
      renderSettings_(RenderSettings::NewSystem()),
      interface_(UiRenderer::NewSystem()),
      developerPanels_(ImmediateGui::NewSystem()),
      animation_(AnimationSystem::NewSystem()),
      tweens_(Tweener::NewSystem()),
      videoPlayers_(VideoPlayerComponent::NewSystem()),
      webClient_(WebClient::NewSystem()),
      hostChannel_(HostChannel::NewSystem()) {
    // A display opened before this runtime still sets the screen's size.
    if (Display* display = Display::Current()) Screen::SetSize(display->width(), display->height());
}

Runtime::~Runtime() {
    Guard("closing the host channel", [] { HostChannel::Close(); });
    Shutdown();
    Tweener::Clear();
    // Whatever the hooks captured is destroyed here, while Current still answers; the system
    // members end only after this body.
    for (auto& hooks : hooks_) hooks.clear();
    current = nullptr;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("no engine::Runtime is running; make one first");
    return *current;
}

// Keeps a bare pointer, so the display must outlive its use in RunFrame or be replaced by null
// first. Null leaves the last screen size in force.
void Runtime::SetDisplay(Display* display) {
    display_ = display;
    if (display_) Screen::SetSize(display_->width(), display_->height());
}

void Runtime::SetCloseRequest(std::function<bool()> requested) { closeRequested_ = std::move(requested); }

int Runtime::AddHook(FramePhase phase, std::string name, std::function<void()> hook) {
    const int id = nextHookId_++;
    hooks_[static_cast<std::size_t>(phase)].push_back({id, std::move(name), std::move(hook)});
    return id;
}

void Runtime::RemoveHook(int id) {
    for (auto& hooks : hooks_) {
        for (Hook& h : hooks)
            if (h.id == id) h.run = nullptr;
        // Erasing shifts later entries down, which would make an index loop in RunHooks skip one;
        // while a phase runs, the blanked entry stays.
        if (runningHooks_ == 0) std::erase_if(hooks, [](const Hook& h) { return !h.run; });
    }
}

int Runtime::hookCount() const {
    int count = 0;
    for (const auto& hooks : hooks_)
        for (const Hook& h : hooks) count += h.run ? 1 : 0;
    return count;
}

// By index, without a copy: a frame allocates nothing for its hooks. Hooks added meanwhile run from the next
// phase on.
void Runtime::RunHooks(FramePhase phase) {
    std::vector<Hook>& hooks = hooks_[static_cast<std::size_t>(phase)];
    if (hooks.empty()) return;
    ++runningHooks_;
    const std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count; ++i)
        if (hooks[i].run) Guard(hooks[i].name, hooks[i].run);
    // A count and not a flag, because a hook may itself run a frame: only the outermost phase
    // erases. Every list is swept, since a hook may have removed one of another phase.
    if (--runningHooks_ == 0)
        for (auto& list : hooks_) std::erase_if(list, [](const Hook& h) { return !h.run; });
}

void Runtime::PlatformEvents() {
    if (display_) {
        Guard("screen events", [this] {
            if (!display_->PumpEvents(static_cast<float>(Time::unscaledDeltaTime()))) Quit();
        });
        // Tests whether a change is present, not its value, so losing the focus (false) is raised
        // as well.
        if (const std::optional<bool> focus = display_->TakeFocusChange())
            Guard("window focus", [focus] { WindowFocus::Changed().Invoke(*focus); });
    }
    if (closeRequested_) {
        Guard("close requests", [this] {
            if (closeRequested_()) Quit();
        });
    }
}

void Runtime::RunFrame(double seconds) {
    Time::BeginFrame(seconds);
    PlatformEvents();
    Guard("video players", [] { VideoPlayerComponent::AdvanceAll(); });
    Guard("network", [] { WebClient::PollShared(); });
    RunHooks(FramePhase::Input);
    MainThreadQueue::Drain();
    Guard("scene loading", [] { SceneManager::ProcessPending(); });
    // Starts come before updates because RunUpdates skips behaviours that have not started: one
    // enabled by a scene load above gets OnStart and its first OnUpdate in this frame.
    Lifecycle::RunStarts();
    Lifecycle::RunUpdates();
    RoutineScheduler::ResumeFrameWaits();
    Guard("animation sampling", [] { AnimationSystem::Sample(); });
    Guard("tweens", [] { Tweener::Advance(); });
    RunHooks(FramePhase::Animation);
    Lifecycle::RunLateUpdates();
    if (display_) {
        // One guard covers both calls, so a throw while drawing also skips the present.
        Guard("screen", [this] {
            Renderer::RenderFrame();
            display_->Present();
        });
    }
    RunHooks(FramePhase::Render);
    RoutineScheduler::ResumeEndOfFrame();
    // Last, so objects scheduled for destruction during the frame still exist for late update,
    // drawing and end-of-frame routines.
    Lifecycle::ProcessDestroyQueue();
}

void Runtime::Run() {
    using Clock = std::chrono::steady_clock;
    quit_ = false;
    auto last = Clock::now();
    while (!quit_) {
        const auto frameStart = Clock::now();
        RunFrame(std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        const int fps = Time::targetFrameRate();
        // The deadline counts from this frame's start: at 50 fps it is 20 ms, so a 5 ms frame
        // sleeps about 15 ms and a 30 ms frame goes straight on, with no debt carried over. Zero
        // or less means no pacing.
        if (fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
    }
}


void Runtime::Shutdown() {
    Lifecycle::NotifyApplicationQuit();
    RoutineScheduler::Clear();
    SceneManager::Reset();
}

}  // namespace engine
