#include "engine/core/MainThreadQueue.h"

#include "engine/core/Guard.h"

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
    ~QueueState() { std::lock_guard lock(QueueMutex()); }
};

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(QueueMutex());
    if (QueueState* queue = Installed<QueueState>::Find()) queue->work.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(QueueMutex());
        work.swap(Installed<QueueState>::Get("engine::MainThreadQueue").work);
    }
    for (auto& task : work) Guard("posted main-loop work", task);
}

SystemState MainThreadQueue::NewSystem() { return SystemState::Make<QueueState>(); }

}  // namespace engine
