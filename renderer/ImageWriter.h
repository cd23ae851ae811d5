#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Image.h"

namespace quorrix {

enum class ImageWriteFormat { RAW = 0, JPG = 1, PNG = 2, PPM = 3 };

// Encodes and writes screen captures on worker threads while the main loop draws the next frame. At most
// `maxInFlight` captures are held at once, so a slow disk stalls the capture rather than filling memory; their
// buffers are handed back for reuse.
class ImageWriter {
public:
    ImageWriter(int workers, int maxInFlight);
    ImageWriter(const ImageWriter&) = delete;
    ImageWriter& operator=(const ImageWriter&) = delete;
    // Writes what is still queued, then stops the workers.
    ~ImageWriter();

    // A buffer for the next capture; waits while `maxInFlight` captures are queued or being written.
    engine::Image TakeBuffer();
    // Queues a capture (rows from the bottom, as read back from GL) to be written to `path`.
    void Write(std::string path, ImageWriteFormat format, engine::Image bottomUp);
    // Waits until every queued capture is written and lets the buffers go; fails with the first write that
    // failed since the last call.
    engine::Status Finish();
    // The first failure since the last call, without waiting; empty when there was none.
    std::string TakeFailure();

private:
    struct Job {
        std::string path;
        ImageWriteFormat format;
        engine::Image pixels;
    };
    void Work();

    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::condition_variable slotFree_;
    std::deque<Job> queue_;
    std::vector<engine::Image> spare_;
    const int maxInFlight_;
    int inFlight_ = 0;
    bool stopping_ = false;
    std::string failure_;
    std::vector<std::thread> workers_;
};

}  // namespace quorrix
