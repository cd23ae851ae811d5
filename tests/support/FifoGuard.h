#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace testing_support {

// Runs `work`, which is handed the FIFO `fifo`, on a thread and tells whether it finished on its own.
// Should it still be blocked after a generous wait, the FIFO is given writers that leave at once until the
// work ends, so that a regression fails the test instead of hanging the suite.
inline bool FinishesWithoutAWriter(const std::string& fifo, const std::function<void()>& work) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        work();
        done.set_value();
    });
    const bool alone = finished.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    while (finished.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
    }
    worker.join();
    return alone;
}

}  // namespace testing_support
