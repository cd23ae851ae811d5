#pragma once

#include "engine/core/Result.h"
#include "engine/media/Mp4EncoderSettings.h"
#include "engine/video/Ffmpeg.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Writes an H.264 + AAC MP4 file from RGBA frames and interleaved float sample blocks. Frames, sample
// blocks and Dispose may come from different threads. The file is written under a temporary name
// and gets its own name only when complete, so a failed recording leaves nothing behind.
class Mp4Encoder {
public:
    // Called once by Dispose (the destructor disposes too) with the finished file's path, or why encoding
    // failed. It runs on the disposing thread.
    using Completion = std::function<void(const Result<std::string>& path)>;

    Mp4Encoder(const Mp4EncoderSettings& settings, Completion completion);
    ~Mp4Encoder();
    Mp4Encoder(const Mp4Encoder&) = delete;
    Mp4Encoder& operator=(const Mp4Encoder&) = delete;

    // The encoded size: the requested size rounded down to even numbers.
    int Width() const { return width_; }
    int Height() const { return height_; }

    // `rgba` holds Width() x Height() pixels, rows top to bottom; `timestamp` is in seconds on the
    // caller's clock. A frame not later than the previous one is dropped.
    bool CommitFrame(std::span<const std::uint8_t> rgba, double timestamp);
    // Interleaved samples at the configured rate and channel count; `timestamp` places the first block.
    bool CommitSamples(std::span<const float> interleaved, double timestamp);

    // Completes the file (or discards it after a failure) and calls the completion step.
    void Dispose();

private:
    bool Open(const Mp4EncoderSettings& settings);
    bool OpenVideo(const Mp4EncoderSettings& settings);
    bool OpenAudio(const Mp4EncoderSettings& settings);
    bool Abort(const std::string& what, int code = 0);
    bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame);
    bool EncodeAudioBlocks(bool flushAll);
    bool Finish();
    void Discard();
    double StartOf(double timestamp);

    std::mutex mutex_;
    Completion completion_;
    int width_ = 0;
    int height_ = 0;
    int frameRate_ = 30;
    std::string finalPath_;
    std::string partPath_;
    std::string error_;
    bool disposed_ = false;

    AVFormatContext* output_ = nullptr;
    ffmpeg::CodecPtr video_;
    ffmpeg::CodecPtr audio_;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    ffmpeg::FramePtr videoFrame_;
    ffmpeg::FramePtr audioFrame_;
    ffmpeg::PacketPtr packet_;
    ffmpeg::ScalerPtr scaler_;

    bool clockStarted_ = false;
    double clockStart_ = 0;
    std::int64_t lastVideoPts_ = -1;
    std::int64_t framesWritten_ = 0;
    bool audioStarted_ = false;
    std::int64_t audioPts_ = 0;
    std::vector<float> pendingSamples_;
};

}  // namespace engine
