/*
 * Keeps a queue of samples that Enqueue fills and MixInto drains, under one lock so that the two
 * may run on different threads. The source is registered with the output from construction to
 * destruction; Play and Pause only set a flag that MixInto checks, so a paused source keeps its
 * queue.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioOutput.h"

#include <algorithm>

namespace engine {

AudioSource::AudioSource() { AudioOutput::Instance().Register(this); }

AudioSource::~AudioSource() { AudioOutput::Instance().Unregister(this); }

void AudioSource::Play() {
    std::lock_guard lock(mutex_);
    playing_ = true;
}

void AudioSource::Pause() {
    std::lock_guard lock(mutex_);
    playing_ = false;
}

void AudioSource::Stop() {
    std::lock_guard lock(mutex_);
    playing_ = false;
    queue_.clear();
}

bool AudioSource::IsPlaying() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

void AudioSource::SetVolume(float volume) {
    std::lock_guard lock(mutex_);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::Volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void AudioSource::Enqueue(const float* interleaved, std::size_t frames) {
    const std::size_t samples = frames * static_cast<std::size_t>(AudioOutput::Instance().Channels());
    std::lock_guard lock(mutex_);
    queue_.insert(queue_.end(), interleaved, interleaved + samples);
}

std::size_t AudioSource::QueuedFrames() const {
    const auto channels = static_cast<std::size_t>(AudioOutput::Instance().Channels());
    std::lock_guard lock(mutex_);
    return queue_.size() / channels;
}

std::uint64_t AudioSource::PlayedFrames() const {
    std::lock_guard lock(mutex_);
    return played_;
}

// The output calls this with its own lock held, so the order is output first, then source. Code
// holding mutex_ here must not call an AudioOutput method that locks.
void AudioSource::MixInto(float* mix, std::size_t frames, int channels, float gain) {
    std::lock_guard lock(mutex_);
    if (!playing_) return;
    const std::size_t available = queue_.size() / static_cast<std::size_t>(channels);
    // A short queue is no error: with 300 frames queued and 1024 asked for, 300 are added and
    // counted, and the source stays playing for later samples.
    const std::size_t taken = std::min(frames, available);
    const std::size_t samples = taken * static_cast<std::size_t>(channels);
    const float level = gain * volume_;
    for (std::size_t i = 0; i < samples; ++i) mix[i] += queue_[i] * level;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(samples));
    played_ += taken;
}

}  // namespace engine
