/*
 * Pulls sound from the registered sources into one interleaved float buffer. With an SDL device,
 * SDL asks for blocks on its own thread; without one, Advance turns frame time into a number of
 * frames and mixes them into a scratch buffer. Both ways end in Mix, and mutex_ guards the
 * sources, taps and volume shared between threads.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {
namespace {

bool IsSilentDriver(const char* name) {
    return name == nullptr || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "disk") == 0;
}

}  // namespace

AudioOutput& AudioOutput::Instance() {
    static AudioOutput output;
    return output;
}

AudioOutput::AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("no audio device (") + SDL_GetError() + "); sound goes to a null output");
        return;
    }
    // Leaving device_ at zero hands the pacing to Advance.
    if (IsSilentDriver(SDL_GetCurrentAudioDriver())) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate_;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(channels_);
    wanted.samples = 1024;
    wanted.callback = &AudioOutput::DeviceCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Only rate and channel count may differ from the request; SDL converts the sample format, so
    // the callback still gets floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        Log::Info(std::string("no audio device (") + SDL_GetError() + "); sound goes to a null output");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Both must be stored before the device is unpaused, since the callback divides by channels_.
    sampleRate_ = obtained.freq;
    channels_ = obtained.channels;
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioOutput::SetVolume(float volume) {
    std::lock_guard lock(mutex_);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioOutput::Volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

int AudioOutput::AddTap(Tap tap) {
    std::lock_guard lock(mutex_);
    taps_[nextTap_] = std::move(tap);
    return nextTap_++;
}

void AudioOutput::RemoveTap(int id) {
    std::lock_guard lock(mutex_);
    taps_.erase(id);
}

void AudioOutput::Register(AudioSource* source) {
    std::lock_guard lock(mutex_);
    sources_.push_back(source);
}

// Mix holds the same lock, so this waits for a running mix; once it returns, the source is no
// longer called.
void AudioOutput::Unregister(AudioSource* source) {
    std::lock_guard lock(mutex_);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioOutput::Advance(double deltaSeconds) {
    if (device_ != 0 || deltaSeconds <= 0) return;
    // The fraction carries over: at 48000 Hz, a step of 1/144 second is 333.33 frames, so 333 are
    // mixed and about every third step mixes 334.
    pendingFrames_ += deltaSeconds * sampleRate_;
    const auto frames = static_cast<std::size_t>(pendingFrames_);
    pendingFrames_ -= static_cast<double>(frames);
    nullBuffer_.resize(frames * static_cast<std::size_t>(channels_));
    Mix(nullBuffer_.data(), frames);
}

void AudioOutput::DeviceCallback(void* self, unsigned char* stream, int bytes) {
    auto* output = static_cast<AudioOutput*>(self);
    // For stereo, 8192 bytes are 2048 floats, or 1024 frames.
    const auto frames = static_cast<std::size_t>(bytes) / sizeof(float) / static_cast<std::size_t>(output->channels_);
    output->Mix(reinterpret_cast<float*>(stream), frames);
}

// Sources add to the buffer, so it starts as silence. Taps run with mutex_ held and must not call
// methods here that lock it.
void AudioOutput::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * static_cast<std::size_t>(channels_), 0.0f);
    std::lock_guard lock(mutex_);
    for (AudioSource* source : sources_) source->MixInto(out, frames, channels_, volume_);
    for (const auto& [id, tap] : taps_) tap(out, frames, channels_);
}

}  // namespace engine
