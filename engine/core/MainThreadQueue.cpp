#include "engine/core/MainThreadQueue.h"

#include "engine/core/Guard.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Guards the installed queue as well: a thread posting while its runtime ends finishes first.
std::mutex& QueueMutex() {
    static std::mutex mutex;
    return mutex;
}

struct QueueState {
    std::vector<std::function<void()>> work;
    // Set with each post: a frame with nothing posted takes no lock.
    std::atomic<bool> posted{false};
    ~QueueState() { std::lock_guard lock(QueueMutex()); }
};

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(QueueMutex());
    if (QueueState* queue = Installed<QueueState>::Find()) {
        queue->work.push_back(std::move(work));
        queue->posted.store(true, std::memory_order_release);
    }
}

void MainThreadQueue::Drain() {
    QueueState& queue = Installed<QueueState>::Get("engine::MainThreadQueue");
    if (!queue.posted.exchange(false, std::memory_order_acq_rel)) return;
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(QueueMutex());
        work.swap(queue.work);
    }
    for (auto& task : work) Guard("posted main-loop work", task);
}

SystemState MainThreadQueue::NewSystem() { return SystemState::Make<QueueState>(); }

}  // namespace engine
