#include "engine/core/MainThreadQueue.h"

#include "engine/core/Guard.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& QueueMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(QueueMutex());
    Queue().push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(QueueMutex());
        work.swap(Queue());
    }
    for (auto& task : work) Guard("posted main-loop work", task);
}

}  // namespace engine
