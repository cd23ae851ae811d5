/*
 * Plays a video against a clock that the caller advances: each update turns the elapsed time into
 * a picture number and shows that picture, while sound decoded on the way is queued on the target
 * audio sources. Showing a picture either decodes onward or seeks, and reports the end or an error
 * itself. The decoder lives from preparation until a stop or an error, and the picture getters
 * return zero or no pixels without it. Handlers run in the middle of these methods and may stop
 * the player, so the decoder has to be checked again after an event.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A forward jump longer than this seeks instead of decoding every picture on the way.
constexpr double kSeekAheadSeconds = 4.0;
// Guards the clock-to-frame rounding against 1/30 s steps summing to just below a frame boundary.
constexpr double kFrameEpsilon = 1e-6;

std::string& TrustedCertificates() {
    static std::string caFile;
    return caFile;
}

// Pixels() returns a reference, so the empty case needs a vector that outlives the call.
const std::vector<std::uint8_t>& NoPixels() {
    static const std::vector<std::uint8_t> none;
    return none;
}

}  // namespace

VideoPlayer::VideoPlayer() = default;
// Defined here because destroying the owned decoder needs its full type.
VideoPlayer::~VideoPlayer() = default;

// Shared by all players and read in Prepare, so a decoder that is already open keeps what it was
// opened with.
void VideoPlayer::SetTrustedCertificates(const std::string& caFile) { TrustedCertificates() = caFile; }

void VideoPlayer::SetUrl(const std::string& url) {
    // Setting the same address again leaves playback where it is; a new one closes the decoder,
    // and the next Prepare or Play opens it.
    if (url == url_) return;
    Stop();
    url_ = url;
}

bool VideoPlayer::IsPrepared() const { return decoder_ != nullptr; }

void VideoPlayer::Prepare() {
    if (decoder_) return;
    Result<std::unique_ptr<VideoDecoder>> opened = VideoDecoder::Open(url_, TrustedCertificates());
    if (!opened) {
        ReportError(opened.error());
        return;
    }
    decoder_ = std::move(*opened);
    // A negative count is raised to 0 first, since the cast to unsigned would make it huge.
    frameCount_ = static_cast<std::uint64_t>(std::max<std::int64_t>(decoder_->FrameCount(), 0));
    frame_ = -1;
    clock_ = 0;
    ConfigureAudio();
    // Comes last, so handlers find the player fully set up. One may call Stop or Play, which is
    // why Play tests both states after Prepare.
    prepared.Invoke(*this);
}

void VideoPlayer::Play() {
    if (!decoder_) Prepare();
    if (!decoder_ || playing_) return;
    // After the end, Play starts over from the first picture; after a pause it goes on from the
    // clock.
    if (ended_) {
        ended_ = false;
        clock_ = 0;
        if (!ShowFrame(0)) return;
    }
    playing_ = true;
    SetAudioPlaying(true);
    started.Invoke(*this);
}

void VideoPlayer::Pause() {
    playing_ = false;
    SetAudioPlaying(false);
}

void VideoPlayer::Stop() {
    playing_ = false;
    for (const AudioTarget& target : audioTargets_) {
        if (target.source != nullptr) target.source->Stop();
    }
    decoder_.reset();
    frame_ = -1;
    clock_ = 0;
    ended_ = false;
}

void VideoPlayer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_ && playOnEnable_) {
        Play();
    } else if (!enabled_) {
        Stop();
    }
}

void VideoPlayer::SetPlaybackSpeed(float speed) {
    // A negative speed becomes 0, at which the clock stands still; playing backwards is not
    // possible.
    speed_ = std::max(speed, 0.0f);
}

double VideoPlayer::FrameRate() const { return decoder_ ? decoder_->FrameRate() : 0.0; }

// The time of the picture shown, not of the clock, which may already be part of a picture further
// on.
double VideoPlayer::Time() const {
    return decoder_ && frame_ >= 0 ? static_cast<double>(frame_) / decoder_->FrameRate() : 0.0;
}

double VideoPlayer::Length() const {
    return decoder_ ? static_cast<double>(frameCount_) / decoder_->FrameRate() : 0.0;
}

int VideoPlayer::Width() const { return decoder_ ? decoder_->Width() : 0; }
int VideoPlayer::Height() const { return decoder_ ? decoder_->Height() : 0; }
int VideoPlayer::Rotation() const { return decoder_ ? decoder_->Rotation() : 0; }

const std::vector<std::uint8_t>& VideoPlayer::Pixels() const {
    return decoder_ && frame_ >= 0 ? decoder_->Pixels() : NoPixels();
}

void VideoPlayer::SetFrame(std::int64_t index) {
    // Without a count the upper bound below would be -1, under the lower one, which std::clamp
    // does not allow. With 300 pictures a request for 500 becomes 299.
    if (!decoder_ || frameCount_ == 0) return;
    index = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(frameCount_) - 1);
    const double rate = decoder_->FrameRate();
    // Cleared so that a later Play goes on from the chosen picture instead of rewinding.
    ended_ = false;
    // The clock moves first: a frame-ready handler may read it, or stop the player.
    clock_ = static_cast<double>(index) / rate;
    ShowFrame(index);
}

void VideoPlayer::SetTime(double seconds) {
    if (!decoder_) return;
    SetFrame(static_cast<std::int64_t>(std::floor(seconds * decoder_->FrameRate() + kFrameEpsilon)));
}

void VideoPlayer::StepForward() {
    if (!decoder_) return;
    Pause();
    const std::int64_t next = frame_ + 1;
    if (next >= static_cast<std::int64_t>(frameCount_)) {
        ReachEnd();
        return;
    }
    // Puts the clock on the new picture, so that a later Play continues from it.
    clock_ = static_cast<double>(next) / decoder_->FrameRate();
    ShowFrame(next);
}

void VideoPlayer::Update(double deltaSeconds) {
    if (!decoder_ || !playing_) return;
    // The first picture shows at time zero, before the clock moves.
    if (frame_ < 0) {
        ShowFrame(0);
        return;
    }
    const double rate = decoder_->FrameRate();
    clock_ += deltaSeconds * speed_;
    // Without the epsilon, a clock whose product comes to 2.9999999 would show picture 2 when 3 is
    // due.
    std::int64_t target = static_cast<std::int64_t>(std::floor(clock_ * rate + kFrameEpsilon));
    // Without skipping, a late update moves on by one picture and the clock is set back to match,
    // so the video runs slow but shows each one. With skipping, 0.1 s at 30 per second moves on by
    // three.
    if (!skipOnDrop_ && target > frame_ + 1) {
        target = frame_ + 1;
        clock_ = static_cast<double>(target) / rate;
    }
    // Updates usually come faster than pictures: at 60 updates and 30 pictures per second about
    // every other one ends here.
    if (target <= frame_) return;
    if (target >= static_cast<std::int64_t>(frameCount_)) {
        ReachEnd();
        return;
    }
    ShowFrame(target);
}

bool VideoPlayer::ShowFrame(std::int64_t index) {
    VideoDecoder& decoder = *decoder_;
    // At 30 pictures per second this is 120: from picture 10, number 130 is reached by decoding
    // and 131 by seeking. A request for the current number does neither and converts the same
    // picture again.
    const auto seekAhead = static_cast<std::int64_t>(kSeekAheadSeconds * decoder.FrameRate());
    const std::int64_t decoded = decoder.FrameIndex();
    Result<bool> found = true;
    if (index < decoded || index > decoded + seekAhead) {
        found = decoder.SeekTo(index);
        RestartAudio();
    } else if (index > decoded) {
        found = decoder.DecodeTo(index);
    }
    if (!found) {
        // ReportError destroys the decoder, so `decoder` must not be used after it.
        ReportError(found.error());
        return false;
    }
    if (!*found) {
        // The file holds fewer frames than its header said.
        frameCount_ = static_cast<std::uint64_t>(std::max<std::int64_t>(decoder.FrameIndex() + 1, 0));
        // The count is corrected first because looping works from it: with 300 announced and 295
        // the last number decoded, it is now 296.
        ReachEnd();
        return false;
    }
    if (Status converted = decoder.ConvertPicture(); !converted) {
        ReportError(converted.error());
        return false;
    }
    // May be later than the number asked for when the stream has a gap. The version rises even if
    // the number is the same, which tells VideoFrameTexture to copy again.
    frame_ = decoder.FrameIndex();
    ++frameVersion_;
    if (sendFrameReadyEvents_) frameReady.Invoke(*this, frame_);
    return true;
}

void VideoPlayer::ReachEnd() {
    loopPointReached.Invoke(*this);
    if (!decoder_) return;  // a handler stopped the player
    // Without pictures there is nothing to loop to, and ShowFrame would come straight back here.
    if (looping_ && frameCount_ > 0) {
        // Keeps the overshoot, so loops do not drift: with a length of 10 s, a clock of 10.05
        // becomes 0.05, which is picture 1 at 30 per second.
        clock_ = std::max(0.0, clock_ - Length());
        const double rate = decoder_->FrameRate();
        const auto first = std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(clock_ * rate + kFrameEpsilon)),
                                                  static_cast<std::int64_t>(frameCount_) - 1);
        ShowFrame(std::max<std::int64_t>(first, 0));
        return;
    }
    playing_ = false;
    ended_ = true;
    SetAudioPlaying(false);
    if (frame_ >= 0) clock_ = static_cast<double>(frame_) / decoder_->FrameRate();
}

void VideoPlayer::ReportError(const std::string& message) {
    Log::Error("video player: " + message);
    playing_ = false;
    // Closed before the event, so a handler finds the player unprepared and can set another source
    // and play it.
    decoder_.reset();
    frame_ = -1;
    errorReceived.Invoke(*this, message);
}

std::uint16_t VideoPlayer::AudioTrackCount() const {
    return decoder_ ? static_cast<std::uint16_t>(decoder_->AudioTrackCount()) : 0;
}

void VideoPlayer::SetAudioOutputMode(VideoAudioOutputMode mode) {
    audioOutputMode_ = mode;
    ConfigureAudio();
}

void VideoPlayer::SetControlledAudioTrackCount(std::uint16_t count) {
    audioTargets_.resize(count);
    ConfigureAudio();
}

void VideoPlayer::EnableAudioTrack(std::uint16_t track, bool enabled) {
    if (track >= audioTargets_.size()) return;
    audioTargets_[track].enabled = enabled;
    ConfigureAudio();
}

bool VideoPlayer::IsAudioTrackEnabled(std::uint16_t track) const {
    return track < audioTargets_.size() && audioTargets_[track].enabled;
}

void VideoPlayer::SetTargetAudioSource(std::uint16_t track, AudioSource* source) {
    if (track >= audioTargets_.size()) return;
    audioTargets_[track].source = source;
    ConfigureAudio();
}

AudioSource* VideoPlayer::TargetAudioSource(std::uint16_t track) const {
    return track < audioTargets_.size() ? audioTargets_[track].source : nullptr;
}

// Passes the stored routing on to the decoder. The setters call it after each change, and Prepare
// calls it for choices made before a decoder existed.
void VideoPlayer::ConfigureAudio() {
    if (!decoder_) return;
    const bool routed = audioOutputMode_ == VideoAudioOutputMode::AudioSource;
    for (int track = 0; track < decoder_->AudioTrackCount(); ++track) {
        const auto index = static_cast<std::size_t>(track);
        const bool on = routed && index < audioTargets_.size() && audioTargets_[index].enabled &&
                        audioTargets_[index].source != nullptr;
        decoder_->EnableAudioTrack(track, on);
    }
    // All tracks were switched off above, so the decoder drops their packets and needs no sink.
    if (!routed) return;
    const AudioOutput& output = AudioOutput::Instance();
    // The callback runs inside the decoder's decode calls and uses this player, which owns the
    // decoder and so outlives the callback.
    decoder_->SetAudioOutput(output.SampleRate(), output.Channels(), [this](int track, const float* samples, int frames) {
        // Sound at another speed would need time stretching; it is left out rather than played wrong.
        if (speed_ != 1.0f) return;
        const auto index = static_cast<std::size_t>(track);
        if (index < audioTargets_.size() && audioTargets_[index].source != nullptr) {
            audioTargets_[index].source->Enqueue(samples, static_cast<std::size_t>(frames));
        }
    });
}

// Called after a seek. A paused player leaves the sources stopped, and SetAudioPlaying starts them
// when it resumes.
void VideoPlayer::RestartAudio() {
    for (const AudioTarget& target : audioTargets_) {
        if (target.source == nullptr) continue;
        target.source->Stop();
        if (playing_) target.source->Play();
    }
}

void VideoPlayer::SetAudioPlaying(bool playing) {
    for (const AudioTarget& target : audioTargets_) {
        if (target.source == nullptr || !target.enabled) continue;
        if (playing) {
            target.source->Play();
        } else {
            target.source->Pause();
        }
    }
}

}  // namespace engine
