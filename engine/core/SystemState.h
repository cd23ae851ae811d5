#pragma once

#include <atomic>
#include <memory>

namespace engine {

class SystemState;

// Throws std::logic_error naming the system that was used while no engine::Runtime runs.
[[noreturn]] void FailWithoutRuntime(const char* system);

// The running runtime's state of one system. Each system reaches its own through Installed<S>, where S is a
// type private to the system's source file.
template <class State>
class Installed {
public:
    // Null while no runtime runs.
    static State* Find() { return current_.load(std::memory_order_acquire); }
    static State& Get(const char* system) {
        State* state = Find();
        if (!state) FailWithoutRuntime(system);
        return *state;
    }

private:
    friend class SystemState;
    static inline std::atomic<State*> current_{nullptr};
};

// Owns one system's state for the life of a runtime: installed when made, taken out before it is destroyed,
// so that a late use fails loudly instead of reaching a state that is going away.
class SystemState {
public:
    template <class State>
    static SystemState Make() {
        auto* state = new State();
        Installed<State>::current_.store(state, std::memory_order_release);
        return SystemState(state, [](void* owned) {
            Installed<State>::current_.store(nullptr, std::memory_order_release);
            delete static_cast<State*>(owned);
        });
    }

private:
    using Deleter = void (*)(void*);
    SystemState(void* state, Deleter deleter) : state_(state, deleter) {}
    std::unique_ptr<void, Deleter> state_;
};

}  // namespace engine
