#pragma once

#include "engine/media/Mp4Encoder.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace engine {

// An Mp4Encoder on a thread of its own, so that a frame loop that records never waits for the encoder:
// committing copies the frame into a queue and returns. The encoder is opened on that thread too, so that
// starting a recording does not hold up a frame. The completion is posted to the main loop.
class BackgroundMp4Encoder {
public:
    BackgroundMp4Encoder(const Mp4EncoderSettings& settings, Mp4Encoder::Completion completion);
    // Completes the file and waits for the thread.
    ~BackgroundMp4Encoder();
    BackgroundMp4Encoder(const BackgroundMp4Encoder&) = delete;
    BackgroundMp4Encoder& operator=(const BackgroundMp4Encoder&) = delete;

    int Width() const { return settings_.EncodedWidth(); }
    int Height() const { return settings_.EncodedHeight(); }

    // As Mp4Encoder::CommitFrame; blocks only while the thread is a second of frames behind.
    void CommitFrame(std::span<const std::uint8_t> rgba, double timestamp);
    // Straight to the encoder once it is open, which locks for itself: sample blocks are small and come from
    // the audio thread. Blocks that come before are kept for it.
    void CommitSamples(std::span<const float> interleaved, double timestamp);
    // Asks the thread to complete the file and returns at once.
    void Dispose();

private:
    struct Frame {
        std::vector<std::uint8_t> rgba;
        double timestamp = 0;
    };
    struct SampleBlock {
        std::vector<float> samples;
        double timestamp = 0;
    };

    void Run();

    const Mp4EncoderSettings settings_;
    Mp4Encoder::Completion completion_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Set once, by the thread, when the encoder is open.
    std::unique_ptr<Mp4Encoder> encoder_;
    std::vector<SampleBlock> earlySamples_;
    std::deque<Frame> queue_;
    std::vector<std::vector<std::uint8_t>> spareBuffers_;
    bool disposing_ = false;
    std::thread thread_;
};

}  // namespace engine
