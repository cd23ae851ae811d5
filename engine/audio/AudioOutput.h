#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace engine {

class AudioSource;

// The program's one sound output: mixes every playing AudioSource. It plays through an SDL2 audio
// device; where none exists (no sound card, or the "dummy" driver) a null output consumes the mix at
// the same rate, driven by Advance() from the frame loop.
class AudioOutput {
public:
    // Called with each mixed block of interleaved floats, on the audio thread of a real device.
    using Tap = std::function<void(const float* interleaved, std::size_t frames, int channels)>;

    static AudioOutput& Instance();

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    bool HasDevice() const { return device_ != 0; }

    // The global listener volume, 0 to 1.
    void SetVolume(float volume);
    float Volume() const;

    int AddTap(Tap tap);
    void RemoveTap(int id);

    // Null output: mixes and consumes `deltaSeconds` of sound. A real device paces itself; then nothing.
    void Advance(double deltaSeconds);

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

private:
    AudioOutput();
    ~AudioOutput();
    static void DeviceCallback(void* self, unsigned char* stream, int bytes);
    void Mix(float* out, std::size_t frames);

    unsigned device_ = 0;
    int sampleRate_ = 48000;
    int channels_ = 2;
    double pendingFrames_ = 0;
    std::vector<float> nullBuffer_;

    mutable std::mutex mutex_;
    std::vector<AudioSource*> sources_;
    std::map<int, Tap> taps_;
    int nextTap_ = 1;
    float volume_ = 1.0f;
};

}  // namespace engine
