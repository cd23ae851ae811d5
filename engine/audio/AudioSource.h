#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace engine {

// A voice of the audio output: plays the interleaved float samples queued on it, in the output's
// sample rate and channel count (AudioOutput::SampleRate(), Channels()).
class AudioSource {
public:
    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void Play();
    void Pause();
    // Stops and drops what is queued.
    void Stop();
    bool IsPlaying() const;

    void SetVolume(float volume);
    float Volume() const;

    // `frames` frames of AudioOutput::Channels() samples each.
    void Enqueue(const float* interleaved, std::size_t frames);
    std::size_t QueuedFrames() const;
    // Frames played since creation.
    std::uint64_t PlayedFrames() const;

    // Called by the output (on its audio thread): adds up to `frames` frames into `mix`.
    void MixInto(float* mix, std::size_t frames, int channels, float gain);

private:
    mutable std::mutex mutex_;
    std::deque<float> queue_;
    bool playing_ = false;
    float volume_ = 1.0f;
    std::uint64_t played_ = 0;
};

}  // namespace engine
