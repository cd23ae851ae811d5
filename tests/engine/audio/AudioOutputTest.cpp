/*
 * Checks how the audio output consumes, scales and drops queued sound without a sound card. The
 * tests advance the output by hand, and a tap on the mix records the number of frames and the last
 * sample.
 */
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Tests run with SDL_AUDIODRIVER=dummy: no sound card, so the null output paces the sound.
class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Everything here relies on Advance being what moves the sound on.
        ASSERT_FALSE(output_.HasDevice());
        tap_ = output_.AddTap([this](const float* mix, std::size_t frames, int channels) {
            tapped_ += frames;
            // The first channel of the last frame; with no frames, the unsigned frames - 1 would
            // wrap round.
            if (frames > 0) lastSample_ = mix[(frames - 1) * static_cast<std::size_t>(channels)];
        });
    }
    void TearDown() override {
        // The output is shared by all tests: the tap captures this fixture, and a changed volume
        // would carry over.
        output_.RemoveTap(tap_);
        output_.SetVolume(1.0f);
    }

    void QueueSeconds(AudioSource& source, double seconds, float value) {
        const auto frames = static_cast<std::size_t>(seconds * output_.SampleRate());
        // Samples are interleaved, one per channel and frame, while Enqueue takes a count of
        // frames.
        const std::vector<float> samples(frames * static_cast<std::size_t>(output_.Channels()), value);
        source.Enqueue(samples.data(), frames);
    }

    AudioOutput& output_ = AudioOutput::Instance();
    int tap_ = 0;
    std::size_t tapped_ = 0;
    float lastSample_ = -1.0f;
};

TEST_F(AudioOutputTest, NullOutputConsumesSoundAtTheDeviceRate) {
    AudioSource source;
    QueueSeconds(source, 1.0, 0.25f);
    source.Play();
    // Seven steps make half a second. At 48000 Hz, for example, a step is 3428.57 frames; dropping
    // the fractions would lose four frames, more than the tolerance.
    for (int step = 0; step < 7; ++step) output_.Advance(1.0 / 14.0);
    const auto half = static_cast<std::uint64_t>(output_.SampleRate() / 2);
    EXPECT_NEAR(static_cast<double>(source.PlayedFrames()), static_cast<double>(half), 1.0);
    EXPECT_NEAR(static_cast<double>(source.QueuedFrames()), static_cast<double>(half), 1.0);
    EXPECT_NEAR(static_cast<double>(tapped_), static_cast<double>(half), 1.0);
    EXPECT_FLOAT_EQ(lastSample_, 0.25f);
}

TEST_F(AudioOutputTest, PausedSourcesWaitAndVolumesScaleTheMix) {
    AudioSource source;
    QueueSeconds(source, 0.5, 0.5f);
    output_.Advance(0.1);
    EXPECT_EQ(source.PlayedFrames(), 0u);
    // The tap still runs while the source waits, and gets silence: the value is 0, not the initial
    // -1.
    EXPECT_FLOAT_EQ(lastSample_, 0.0f);

    source.Play();
    source.SetVolume(0.5f);
    output_.SetVolume(0.5f);
    output_.Advance(0.1);
    // Sample, source volume and output volume multiply: 0.5 * 0.5 * 0.5.
    EXPECT_FLOAT_EQ(lastSample_, 0.125f);

    source.Stop();
    // Stopping throws away the sound that was still queued.
    EXPECT_EQ(source.QueuedFrames(), 0u);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace engine
