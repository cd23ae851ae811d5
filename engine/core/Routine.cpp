/*
 * Runs coroutines across frames without locks, so starting, stopping and stepping belong on one
 * thread. Start resumes a routine at once; a wait files its handle in one of two lists, and the
 * matching Resume step later takes that list and resumes what is due. Sub-routines share their
 * parent's RoutineState, so a stop or failure ends the whole chain. A routine that is executing is
 * only marked stopped, and loses its frames once control returns.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>
#include <unordered_map>
#include <vector>

namespace engine {

struct RoutineState {
    Routine root;
    std::string name;
    bool running = false;  // being resumed right now: its frame must not be destroyed
    bool done = false;
    bool stopped = false;

    void DestroyFrames() { root = Routine(); }
};

namespace {

enum class WaitKind { NextFrame, EndOfFrame, Seconds, RealSeconds, Condition, OtherRoutine };

// The handle is the coroutine that suspended, perhaps a sub-routine, while the state is the whole
// chain's. Sharing it keeps `stopped` readable after the frame behind the handle is gone.
struct Waiting {
    std::shared_ptr<RoutineState> state;
    std::coroutine_handle<> handle;
    WaitKind kind;
    double until = 0;
    std::function<bool()> condition;
};

struct SchedulerState {
    std::vector<Waiting> frameWaits;
    std::vector<Waiting> endOfFrameWaits;
    std::vector<Waiting> resuming;  // the step's own list, kept between frames so that its capacity stays
    std::unordered_map<RoutineState*, std::shared_ptr<RoutineState>> started;  // alive while they wait
};

SchedulerState& Scheduler() { return Installed<SchedulerState>::Get("engine::RoutineScheduler"); }

std::shared_ptr<RoutineState> Owning(RoutineState* state) {
    auto found = Scheduler().started.find(state);
    return found == Scheduler().started.end() ? nullptr : found->second;
}

void Register(Routine::Handle h, WaitKind kind, double until = 0, std::function<bool()> condition = {}) {
    RoutineState* state = h.promise().state;
    auto owning = Owning(state);
    // A routine stopped during its own run is not filed at its next wait; it stays suspended until
    // Resume or Start destroys its frames.
    if (!owning || owning->stopped) return;
    Waiting waiting{owning, h, kind, until, std::move(condition)};
    if (kind == WaitKind::EndOfFrame)
        Scheduler().endOfFrameWaits.push_back(std::move(waiting));
    else
        Scheduler().frameWaits.push_back(std::move(waiting));
}

// Erasing may drop the last owner, so whoever resumes or stops a routine holds its own shared
// pointer. A second call does no harm.
void Finish(RoutineState& state) {
    state.done = true;
    Scheduler().started.erase(&state);
}

void Resume(const Waiting& waiting) {
    std::shared_ptr<RoutineState> keep = waiting.state;
    if (keep->stopped || keep->done) return;
    keep->running = true;
    waiting.handle.resume();
    keep->running = false;
    if (keep->stopped) keep->DestroyFrames();
}

bool IsDue(const Waiting& w) {
    switch (w.kind) {
        case WaitKind::NextFrame: return true;
        // With WaitSeconds(0.5) awaited at time 2.0, `until` is 2.5: frames at 2.2 and 2.4 put it
        // back, one at 2.6 resumes it.
        case WaitKind::Seconds: return Time::time() >= w.until;
        case WaitKind::RealSeconds: return Time::unscaledTime() >= w.until;
        case WaitKind::Condition:
        case WaitKind::OtherRoutine: return w.condition();
        case WaitKind::EndOfFrame: return true;
    }
    return true;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Runs inside the coroutine's own catch handler, so the bare throw can recover the exception's
// text. Setting `stopped` makes FinalAwaiter skip the parent, which never sees the exception.
void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Routine " + (state ? state->name : std::string("?")) + " failed: " + what);
    if (state) state->stopped = true;
}

// A finished sub-routine hands control straight to its parent. A root, or a sub-routine of a
// stopped chain, marks the state done and returns to whoever resumed it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    RoutineState* state = promise.state;
    if (promise.continuation && !(state && state->stopped)) return promise.continuation;
    if (state) Finish(*state);
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::SubRoutineAwaiter::await_suspend(Handle parent) noexcept {
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    return child;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done && !s->stopped;
}

void RoutineHandle::Stop() const {
    auto s = state_.lock();
    if (!s || s->done || s->stopped) return;
    s->stopped = true;
    // A routine that stops itself still executes in these frames, so Resume or Start destroys them
    // when control comes back.
    if (!s->running) s->DestroyFrames();
    Finish(*s);
}

void NextFrame::await_suspend(Routine::Handle h) { Register(h, WaitKind::NextFrame); }
void EndOfFrame::await_suspend(Routine::Handle h) { Register(h, WaitKind::EndOfFrame); }
void WaitSeconds::await_suspend(Routine::Handle h) { Register(h, WaitKind::Seconds, Time::time() + seconds); }
void WaitSecondsRealtime::await_suspend(Routine::Handle h) {
    Register(h, WaitKind::RealSeconds, Time::unscaledTime() + seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) { Register(h, WaitKind::Condition, 0, std::move(predicate)); }
void WaitForRoutine::await_suspend(Routine::Handle h) {
    RoutineHandle awaited = other;
    // The copied handle is weak: waiting does not keep the other routine's state alive, and an
    // expired one counts as ended.
    Register(h, WaitKind::OtherRoutine, 0, [awaited] { return !awaited.IsRunning(); });
}

RoutineHandle RoutineScheduler::Start(Routine routine, std::string name) {
    if (!routine.handle()) return {};
    auto state = std::make_shared<RoutineState>();
    state->name = std::move(name);
    routine.handle().promise().state = state.get();
    state->root = std::move(routine);
    // Must precede the first resume, because Register looks the state up here and would otherwise
    // drop the first wait.
    Scheduler().started.emplace(state.get(), state);
    RoutineHandle handle{state};
    state->running = true;
    state->root.handle().resume();
    state->running = false;
    if (state->stopped) {
        state->DestroyFrames();
        Finish(*state);
    }
    return handle;
}

void RoutineScheduler::ResumeFrameWaits() {
    SchedulerState& scheduler = Scheduler();
    std::vector<Waiting>& pending = scheduler.resuming;
    // The swap leaves an empty list for waits filed during the step, so a routine looping on
    // NextFrame runs once per step. Both steps share `resuming`, so neither may start inside the
    // other.
    pending.swap(scheduler.frameWaits);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Waiting& w = pending[i];
        if (w.state->stopped || w.state->done) continue;
        bool due = false;
        // Conditions run outside the coroutine, so their exceptions do not reach
        // unhandled_exception; a std::exception ends this routine and the others go on.
        try {
            due = IsDue(w);
        } catch (const std::exception& e) {
            Log::Error("Routine " + w.state->name + " condition failed: " + e.what());
            RoutineHandle(w.state).Stop();
            continue;
        }
        if (due)
            Resume(w);
        else
            scheduler.frameWaits.push_back(std::move(w));
    }
    pending.clear();
}

void RoutineScheduler::ResumeEndOfFrame() {
    SchedulerState& scheduler = Scheduler();
    std::vector<Waiting>& pending = scheduler.resuming;
    pending.swap(scheduler.endOfFrameWaits);
    for (std::size_t i = 0; i < pending.size(); ++i) Resume(pending[i]);
    pending.clear();
}

std::size_t RoutineScheduler::WaitingCount() {
    return Scheduler().frameWaits.size() + Scheduler().endOfFrameWaits.size();
}

SystemState RoutineScheduler::NewSystem() { return SystemState::Make<SchedulerState>(); }

void RoutineScheduler::Clear() {
    SchedulerState& s = Scheduler();
    s.frameWaits.clear();
    s.endOfFrameWaits.clear();
    // Moved out first, so that destructors run by DestroyFrames cannot change the map being looped
    // over.
    auto started = std::move(s.started);
    s.started.clear();
    for (auto& [key, state] : started) {
        state->stopped = true;
        if (!state->running) state->DestroyFrames();
    }
}

}  // namespace engine
