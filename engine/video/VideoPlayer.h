#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSource;
class VideoDecoder;

enum class VideoAudioOutputMode { None, AudioSource };

// Plays one video from a file path or an https link. Time moves only through Update(), so playback
// follows the frame loop's time. The current picture is an RGBA buffer (rows top to bottom) that the
// render layer uploads when FrameVersion() changes.
class VideoPlayer {
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Certificate authorities that https links are checked against (a PEM bundle); the system's
    // when empty.
    static void SetTrustedCertificates(const std::string& caFile);

    // A path, or an "https://" link. Changing it stops the player.
    void SetUrl(const std::string& url);
    const std::string& Url() const { return url_; }

    // Opens the source; raises `prepared`, or `errorReceived` when it cannot be played.
    void Prepare();
    bool IsPrepared() const;
    // Prepares first when needed; raises `started`. Playing again after the end starts from frame 0.
    void Play();
    void Pause();
    // Stops, goes back to the start and releases the source (prepared again on the next Play).
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return IsPrepared() && !playing_; }

    void SetLooping(bool looping) { looping_ = looping; }
    bool IsLooping() const { return looping_; }
    // Enabling plays when set; disabling stops.
    void SetPlayOnEnable(bool play) { playOnEnable_ = play; }
    bool PlayOnEnable() const { return playOnEnable_; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    // When off, every frame is shown even if playback falls behind the clock.
    void SetSkipOnDrop(bool skip) { skipOnDrop_ = skip; }
    bool SkipOnDrop() const { return skipOnDrop_; }
    void SetPlaybackSpeed(float speed);
    float PlaybackSpeed() const { return speed_; }
    void SetSendFrameReadyEvents(bool send) { sendFrameReadyEvents_ = send; }
    bool SendFrameReadyEvents() const { return sendFrameReadyEvents_; }

    // Index of the picture shown; -1 before the first one.
    std::int64_t Frame() const { return frame_; }
    // Shows exactly frame `index` (clamped to the video).
    void SetFrame(std::int64_t index);
    std::uint64_t FrameCount() const { return frameCount_; }
    double FrameRate() const;
    // Presentation time of the picture shown, in seconds.
    double Time() const;
    void SetTime(double seconds);
    double Length() const;
    // The clock that playback follows; it runs between pictures.
    double ClockTime() const { return clock_; }
    // Pauses, then shows the next frame.
    void StepForward();

    int Width() const;
    int Height() const;
    // Clockwise degrees to turn the picture by, from the file.
    int Rotation() const;
    const std::vector<std::uint8_t>& Pixels() const;
    // Grows by one with every new picture.
    std::uint64_t FrameVersion() const { return frameVersion_; }

    std::uint16_t AudioTrackCount() const;
    void SetAudioOutputMode(VideoAudioOutputMode mode);
    VideoAudioOutputMode AudioOutputMode() const { return audioOutputMode_; }
    void SetControlledAudioTrackCount(std::uint16_t count);
    std::uint16_t ControlledAudioTrackCount() const { return static_cast<std::uint16_t>(audioTargets_.size()); }
    void EnableAudioTrack(std::uint16_t track, bool enabled);
    bool IsAudioTrackEnabled(std::uint16_t track) const;
    // The source must stay alive while it is a target (or be replaced first).
    void SetTargetAudioSource(std::uint16_t track, AudioSource* source);
    AudioSource* TargetAudioSource(std::uint16_t track) const;

    // Advances playback by `deltaSeconds` of frame-loop time.
    void Update(double deltaSeconds);

    Event<VideoPlayer&> prepared;
    Event<VideoPlayer&> started;
    // Raised per new picture while SendFrameReadyEvents() is on.
    Event<VideoPlayer&, std::int64_t> frameReady;
    // Raised each time playback passes the last frame, looping or not.
    Event<VideoPlayer&> loopPointReached;
    Event<VideoPlayer&, const std::string&> errorReceived;

private:
    struct AudioTarget {
        bool enabled = true;
        AudioSource* source = nullptr;
    };

    void ReportError(const std::string& message);
    // Decodes up to frame `index` and shows it; false when the video ended first or failed.
    bool ShowFrame(std::int64_t index);
    void ReachEnd();
    void ConfigureAudio();
    void RestartAudio();
    void SetAudioPlaying(bool playing);

    std::string url_;
    std::unique_ptr<VideoDecoder> decoder_;
    std::uint64_t frameCount_ = 0;
    std::int64_t frame_ = -1;
    std::uint64_t frameVersion_ = 0;
    double clock_ = 0;
    bool playing_ = false;
    // Stopped at the last frame without looping: the next Play starts over.
    bool ended_ = false;
    bool looping_ = false;
    bool playOnEnable_ = true;
    bool enabled_ = true;
    bool skipOnDrop_ = true;
    float speed_ = 1.0f;
    bool sendFrameReadyEvents_ = false;
    VideoAudioOutputMode audioOutputMode_ = VideoAudioOutputMode::None;
    std::vector<AudioTarget> audioTargets_ = std::vector<AudioTarget>(1);
};

}  // namespace engine
