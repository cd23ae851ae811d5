/*
 * Turns SIGINT and SIGTERM into a flag that frame loops poll; once set, it stays set for the
 * process.
 */
#include "engine/runtime/CloseSignals.h"

#include "engine/core/Time.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {

std::atomic<bool> closeRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

// Relaxed order is enough, as the flag publishes no other data.
void RequestClose(int) { closeRequested.store(true, std::memory_order_relaxed); }

}  // namespace

void CloseSignals::Install() {
    std::signal(SIGINT, RequestClose);
    std::signal(SIGTERM, RequestClose);
}

bool CloseSignals::requested() { return closeRequested.load(std::memory_order_relaxed); }

std::function<bool()> CloseSignals::OrAfterFrames(long frames) {
    // With frames at 0 or below, only a signal ends the loop.
    return [frames] { return requested() || (frames > 0 && Time::frameCount() >= frames); };
}

}  // namespace engine
