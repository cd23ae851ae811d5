#pragma once

#include "engine/core/SystemState.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Runtime;
struct RoutineState;

// A routine: a coroutine that stops at waits and goes on in a later frame. It runs synchronously up to its
// first wait. Started on a host (a behaviour, or the scheduler directly); awaiting another Routine runs it
// as a sub-routine that shares the caller's lifetime.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    struct SubRoutineAwaiter {
        Handle child;
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    SubRoutineAwaiter operator co_await() && noexcept { return {handle_}; }
    Handle handle() const { return handle_; }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// What the caller keeps to stop a routine or ask whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}

    bool IsRunning() const;
    void Stop() const;
    bool IsEmpty() const { return state_.expired() && !IsRunning(); }
    std::shared_ptr<RoutineState> state() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

// Waits a routine can await.
struct NextFrame {
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() noexcept {}
};

struct EndOfFrame {
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() noexcept {}
};

// The waits with data have constructors: GCC 12 destroys the members of an aggregate temporary awaited
// by co_await twice.

// Scaled game time.
struct WaitSeconds {
    explicit WaitSeconds(double duration) : seconds(duration) {}
    double seconds;
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() noexcept {}
};

// Unscaled time.
struct WaitSecondsRealtime {
    explicit WaitSecondsRealtime(double duration) : seconds(duration) {}
    double seconds;
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() noexcept {}
};

// Tested once per frame, after update; goes on in the frame the predicate first holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : predicate(std::move(condition)) {}
    std::function<bool()> predicate;
    bool await_ready() { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() noexcept {}
};

// Waits for another started routine to end.
struct WaitForRoutine {
    explicit WaitForRoutine(RoutineHandle routine) : other(std::move(routine)) {}
    RoutineHandle other;
    bool await_ready() const { return !other.IsRunning(); }
    void await_suspend(Routine::Handle h);
    void await_resume() noexcept {}
};

// Runs routines and resumes them at the runtime's routine steps.
class RoutineScheduler {
public:
    // `name` is used in logs. Hosts stop their routines when they are disabled or destroyed.
    static RoutineHandle Start(Routine routine, std::string name);
    // After update: next-frame, timed and condition waits that were pending when the step began.
    static void ResumeFrameWaits();
    // After rendering: end-of-frame waits that were pending when the step began.
    static void ResumeEndOfFrame();
    static std::size_t WaitingCount();
    // Drops every routine (tests, shutdown).
    static void Clear();

private:
    friend class Runtime;
    static SystemState NewSystem();
};

}  // namespace engine
