#pragma once

#include "engine/core/Result.h"
#include "engine/video/Ffmpeg.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Demuxes and decodes one video file or https stream: the video stream into RGBA pictures, the audio
// streams (tracks) into interleaved float samples at the caller's rate and channel count.
class VideoDecoder {
public:
    using AudioSink = std::function<void(int track, const float* interleaved, int frames)>;

    // A plain path is opened as a file, "https://" as a stream with the peer verified (against
    // `caFile` when given, else the system's authorities); every other protocol is refused.
    // Fails when the source cannot be opened or holds no video stream.
    static Result<std::unique_ptr<VideoDecoder>> Open(const std::string& source, const std::string& caFile);

    int Width() const { return video_->width; }
    int Height() const { return video_->height; }
    double FrameRate() const { return frameRate_; }
    std::int64_t FrameCount() const { return frameCount_; }
    // Clockwise degrees (0, 90, 180, 270) the picture is turned by for display.
    int Rotation() const { return rotation_; }
    int AudioTrackCount() const { return static_cast<int>(audioTracks_.size()); }

    // Decodes the next picture in presentation order: false at the end of the stream. After a failure the
    // stream is at its end.
    Result<bool> DecodeNext();
    // Decodes forward to frame `index` or the first one after it: false when the stream ends first.
    Result<bool> DecodeTo(std::int64_t index);
    // The same through the keyframe before `index`.
    Result<bool> SeekTo(std::int64_t index);
    std::int64_t FrameIndex() const { return frameIndex_; }

    // Converts the last decoded picture into Pixels(): width x height RGBA, rows top to bottom. Fails, leaving
    // Pixels() as they were, for a picture format that has no conversion.
    Status ConvertPicture();
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    void SetAudioOutput(int sampleRate, int channels, AudioSink sink);
    void EnableAudioTrack(int track, bool enabled);

private:
    struct AudioTrack {
        int streamIndex = -1;
        bool enabled = false;
        ffmpeg::CodecPtr codec;
        ffmpeg::ResamplerPtr resampler;
    };

    VideoDecoder() = default;
    Failure Abort(const std::string& what, int code);
    std::int64_t IndexOf(std::int64_t pts) const;
    void DecodeAudio(AudioTrack& track, const AVPacket* packet);
    void DeliverAudio(AudioTrack& track, const AVFrame& frame);
    bool OpenAudioTrack(AudioTrack& track);

    ffmpeg::InputPtr input_;
    ffmpeg::CodecPtr video_;
    ffmpeg::FramePtr frame_;
    ffmpeg::FramePtr audioFrame_;
    ffmpeg::PacketPtr packet_;
    ffmpeg::ScalerPtr scaler_;
    int videoStream_ = -1;
    std::int64_t startPts_ = 0;
    double frameRate_ = 0;
    std::int64_t frameCount_ = 0;
    int rotation_ = 0;
    std::int64_t frameIndex_ = -1;
    bool atEnd_ = false;
    std::vector<std::uint8_t> pixels_;
    // The scaler's output: its vector code writes whole blocks, past the end of a row of any other width.
    std::vector<std::uint8_t> scaled_;

    std::vector<AudioTrack> audioTracks_;
    int audioRate_ = 0;
    int audioChannels_ = 0;
    AudioSink audioSink_;
    double audioDiscardBefore_ = 0;
    std::vector<float> audioBuffer_;
};

}  // namespace engine
