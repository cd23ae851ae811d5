/*
 * Hands video frames through a bounded queue to a thread that owns the encoder's whole life: Run()
 * opens it, feeds it and disposes of it. One mutex guards the queue, the spare buffers and the
 * flags, and one condition variable signals each change both ways. Samples skip the queue once the
 * encoder is open.
 */
#include "engine/media/BackgroundMp4Encoder.h"

#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

constexpr std::size_t kMaxQueuedFrames = 30;

Mp4Encoder::Completion OnMainLoop(Mp4Encoder::Completion completion) {
    return [completion = std::move(completion)](const Result<std::string>& path) {
        if (!completion) return;
        // The result is copied into the posted task, which runs after this call's reference may
        // have ended.
        MainThreadQueue::Post([completion, path] { completion(path); });
    };
}

}  // namespace

// thread_ is declared last, so the other members are built before Run() uses them.
BackgroundMp4Encoder::BackgroundMp4Encoder(const Mp4EncoderSettings& settings, Mp4Encoder::Completion completion)
    : settings_(settings), completion_(OnMainLoop(std::move(completion))), thread_([this] { Run(); }) {}

BackgroundMp4Encoder::~BackgroundMp4Encoder() {
    Dispose();
    thread_.join();
}

void BackgroundMp4Encoder::CommitFrame(std::span<const std::uint8_t> rgba, double timestamp) {
    std::unique_lock lock(mutex_);
    if (disposing_) return;
    // With 30 frames queued, the next commit waits here until Run() takes one out.
    changed_.wait(lock, [this] { return queue_.size() < kMaxQueuedFrames; });
    Frame frame;
    if (!spareBuffers_.empty()) {
        frame.rgba = std::move(spareBuffers_.back());
        spareBuffers_.pop_back();
    }
    // assign() reuses the spare buffer's capacity, so frames of a steady size need no new
    // allocation.
    frame.rgba.assign(rgba.begin(), rgba.end());
    frame.timestamp = timestamp;
    queue_.push_back(std::move(frame));
    changed_.notify_all();
}

void BackgroundMp4Encoder::CommitSamples(std::span<const float> interleaved, double timestamp) {
    {
        std::lock_guard lock(mutex_);
        if (!encoder_) {
            if (!disposing_) earlySamples_.push_back({{interleaved.begin(), interleaved.end()}, timestamp});
            return;
        }
    }
    encoder_->CommitSamples(interleaved, timestamp);
}

void BackgroundMp4Encoder::Dispose() {
    std::lock_guard lock(mutex_);
    disposing_ = true;
    changed_.notify_all();
}

void BackgroundMp4Encoder::Run() {
    auto encoder = std::make_unique<Mp4Encoder>(settings_, std::move(completion_));
    std::unique_lock lock(mutex_);
    // Done under the lock and before encoder_ is set, so that early blocks reach the encoder ahead
    // of later ones.
    for (const SampleBlock& block : earlySamples_) encoder->CommitSamples(block.samples, block.timestamp);
    earlySamples_.clear();
    encoder_ = std::move(encoder);
    while (true) {
        changed_.wait(lock, [this] { return disposing_ || !queue_.empty(); });
        // An empty queue after the wait means disposal, so frames already queued are encoded
        // first.
        if (queue_.empty()) break;
        Frame frame = std::move(queue_.front());
        queue_.pop_front();
        changed_.notify_all();
        // Encoding runs unlocked, so that commits can go on meanwhile.
        lock.unlock();
        encoder_->CommitFrame(frame.rgba, frame.timestamp);
        lock.lock();
        spareBuffers_.push_back(std::move(frame.rgba));
    }
    lock.unlock();
    encoder_->Dispose();
}

}  // namespace engine
