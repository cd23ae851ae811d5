/*
 * Turns irregular frames and audio blocks into one steady file. Start() creates an encoder and
 * resets the clock; then, each frame, Tick() must come before CopyFrame(), which fills the frame
 * slots up to the clock's time. Audio arrives through a tap and is stamped with the same clock.
 * Stop() fills up to the wanted length and lets the file report, while Cancel() drops the take
 * first so that nothing is reported. A mutex guards the encoder's handover between the main loop
 * and the audio thread.
 */
#include "viewer/share/ViewRecording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Settings.h"
#include "overlays/ShowErrorMessage.h"

namespace quorrix {
namespace {

void RemoveFile(const engine::Result<std::string>& path) {
    if (!path) return;
    std::error_code ignored;
    std::filesystem::remove(*path, ignored);
}

}  // namespace

std::optional<std::filesystem::path> ViewRecording::WritableFolder() {
    const std::string setting = engine::Settings::GetOr(folderSetting, "");
    const std::filesystem::path folder = setting.empty() ? engine::AppFolders::TemporaryCache() : std::filesystem::path(setting);
    std::error_code error;
    // An error here is not examined, because the probe file below decides whether the folder can
    // be used.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path probe = folder / ".recording-probe";
    if (FILE* file = std::fopen(probe.c_str(), "wb")) {
        std::fclose(file);
        std::filesystem::remove(probe, error);
        return folder;
    }
    engine::Log::Warning("Recording not started: " + folder.string() + " is not writable");
    ShowErrorMessage("The recording cannot be saved: the folder " + folder.string() + " is not writable.");
    return std::nullopt;
}

ViewRecording::ViewRecording() {
    // The tap lives as long as this object; OnAudio() discards blocks that come between takes.
    audioTap_ = engine::AudioOutput::Instance().AddTap(
        [this](const float* interleaved, std::size_t frames, int channels) { OnAudio(interleaved, frames, channels); });
}

ViewRecording::~ViewRecording() {
    // The tap goes first, since it calls into this object, whose members are about to be
    // destroyed.
    engine::AudioOutput::Instance().RemoveTap(audioTap_);
    Cancel();
    completing_.reset();
}

void ViewRecording::Start(int width, int height, const std::filesystem::path& folder, Finished finished) {
    Cancel();
    engine::AudioOutput& output = engine::AudioOutput::Instance();
    if (!output.HasDevice()) engine::Log::Info("No audio device: the recording takes the scene's sound from the silent output");
    engine::Mp4EncoderSettings settings;
    settings.width = width;
    settings.height = height;
    settings.frameRate = kFrameRate;
    settings.sampleRate = output.SampleRate();
    settings.channels = output.Channels();
    settings.folder = folder;
    take_ = std::make_shared<Take>(Take{++takes_, std::move(finished)});
    // A dropped take, or a recording gone before its file is complete, reports nothing and leaves no file.
    auto encoder = std::make_unique<engine::BackgroundMp4Encoder>(
        settings, [weak = std::weak_ptr<Take>(take_)](const engine::Result<std::string>& path) {
            // The local reference keeps the take alive while its callback runs, even if that
            // callback starts or cancels a recording and so resets take_.
            const std::shared_ptr<Take> take = weak.lock();
            if (!take) return RemoveFile(path);
            take->finished(path);
        });
    // Sized by what the encoder reports, which need not be the size asked for, so the pixels read
    // back fit its frames.
    frameSurface_ = std::make_unique<engine::RenderTexture>(std::max(2, encoder->Width()), std::max(2, encoder->Height()));
    lastFrameSlot_ = -1;
    lastFrame_ = engine::Image();
    clockStart_ = engine::Time::unscaledTime();
    clock_ = 0.0;
    // Published last, with the clock already at zero, so the audio thread can't stamp a block with
    // the previous take's time.
    std::lock_guard lock(encoderMutex_);
    encoder_ = std::move(encoder);
    recording_ = true;
}

// Takes the encoder's mutex, which is not recursive, so it must not be called with that lock held.
bool ViewRecording::IsRecording() const {
    std::lock_guard lock(encoderMutex_);
    return encoder_ && recording_;
}

void ViewRecording::Tick() {
    if (IsRecording()) clock_ = engine::Time::unscaledTime() - clockStart_;
}

void ViewRecording::CopyFrame(engine::RenderTexture& source, glm::vec2 uvScale, glm::vec2 uvOffset) {
    // At 0.25 s the slot is 7 (7.5 floored). If slot 4 was filled last, this picture goes into 5,
    // 6 and 7.
    const auto slot = static_cast<std::int64_t>(std::floor(clock_.load() * kFrameRate));
    // Drawn faster than the video's rate: this slot is filled already.
    if (!IsRecording() || slot <= lastFrameSlot_ || !frameSurface_) return;
    engine::Renderer::Blit(source, frameSurface_.get(), uvScale, uvOffset);
    lastFrame_ = frameSurface_->ReadPixels();
    FillSlotsTo(slot);
}

void ViewRecording::FillSlotsTo(std::int64_t slot) {
    // Before the first picture there is nothing to repeat; the slots stay open and the first
    // picture fills them from 0.
    if (lastFrame_.empty() || !encoder_) return;
    for (std::int64_t next = lastFrameSlot_ + 1; next <= slot; ++next)
        encoder_->CommitFrame(lastFrame_.pixels, static_cast<double>(next) / kFrameRate);
    lastFrameSlot_ = std::max(lastFrameSlot_, slot);
}

void ViewRecording::OnAudio(const float* interleaved, std::size_t frames, int channels) {
    std::lock_guard lock(encoderMutex_);
    if (!encoder_ || !recording_) return;
    // The span counts single values, not frames: 512 frames of 2 channels make 1024.
    encoder_->CommitSamples({interleaved, frames * static_cast<std::size_t>(channels)}, clock_.load());
}

void ViewRecording::Stop(double seconds) {
    // Slots count from 0, hence the minus one: 2.05 s is 61.5 frames, rounded up to 62, so the
    // last slot is 61. If that slot is filled already, nothing is added.
    FillSlotsTo(static_cast<std::int64_t>(std::ceil(seconds * kFrameRate)) - 1);
    Dispose();
}

void ViewRecording::Cancel() {
    // Dropped before the encoder is disposed, so a report that comes at once already finds no take
    // and removes the file.
    take_.reset();
    Dispose();
}

void ViewRecording::Dispose() {
    // Held throughout, so the audio thread can't commit samples to an encoder being disposed. With
    // no encoder this does nothing more, which lets Stop() and Cancel() be repeated.
    std::lock_guard lock(encoderMutex_);
    recording_ = false;
    if (!encoder_) return;
    encoder_->Dispose();
    completing_ = std::move(encoder_);
}

}  // namespace quorrix
