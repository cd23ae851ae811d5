/*
 * Previews a video, either just recorded or picked from the gallery, and closes the preview when
 * the user returns, an upload finishes or playback fails. PlaybackVideo is the common entry: it
 * stores the path, shows the controls, prepares the player and starts a routine that plays once
 * preparation is done. While the preview is showing, OnUpdate carries new video frames to the raw
 * image. ReturnButton undoes this, and showing_ tells the other methods whether a preview is open.
 * The static VideoPath outlives the preview and is what the upload page reads.
 */
#include "capture/VideoPlayerController.h"

#include "capture/ActiveWebCam.h"
#include "capture/WebCamRecorder.h"
#include "common/SingletonSlot.h"
#include "engine/core/Log.h"
#include "engine/os/Gallery.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/video/VideoPlayerComponent.h"
#include "overlays/ModalCanvas.h"

#include <filesystem>

namespace quorrix {
namespace {

void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    // The button's whole scene object is switched, so an unset reference is simply skipped.
    if (engine::Button* b = button.get()) b->sceneObject().SetActive(shown);
}

}  // namespace

void VideoPlayerController::OnCreate() {
    OnVideoUploadFail.Subscribe(*this, [this](const ErrorResponse& error) { OnUploadFail(error); });
    OnVideoUploadSuccess.Subscribe(*this, [this](const engine::WebRequest& body) { OnUploadSuccess(body); });
    videoPlayer_ = GetComponent<engine::VideoPlayerComponent>();
    audioSource_ = std::make_unique<engine::AudioSource>();
    if (engine::VideoPlayerComponent* component = videoPlayer_.get()) {
        engine::VideoPlayer& player = component->player();
        // SetComponentsActive enables the component before the video is prepared. Playback must
        // start from the Playback routine instead, together with the sound.
        player.SetPlayOnEnable(false);
        player.errorReceived.Subscribe(*this, [this](engine::VideoPlayer&, const std::string& message) {
            OnVideoError(message);
        });
    }
    // The preview starts hidden and appears only through PlaybackVideo.
    SetComponentsActive(false);
    // A finished recording opens the preview by itself, marked as fresh so that it is also saved
    // to the gallery.
    WebCamRecorder::OnWebCamFinishRecording.Subscribe(*this,
                                                      [this](const std::string& path) { PlaybackVideo(path, true); });
}

void VideoPlayerController::SetComponentsActive(bool active) {
    // OnUpdate, IsPlaying and OnVideoError look at this flag, so it has to change together with
    // the visible parts.
    showing_ = active;
    if (!active && audioSource_) audioSource_->Stop();
    if (engine::VideoPlayerComponent* component = videoPlayer_.get()) component->SetEnabled(active);
    if (rawImage) rawImage->SetEnabled(active);
    if (background) background->SetEnabled(active);
    ShowButton(confirmButton, active);
    ShowButton(returnButton, active);
}

void VideoPlayerController::PlaybackVideo(const std::string& videoPath, bool freshRecorded) {
    VideoPath = videoPath;
    // A picked video came from the gallery already, so only a new recording is saved there.
    if (freshRecorded) MoveFile(VideoPath, galleryAlbum);
    SetComponentsActive(true);
    if (engine::VideoPlayerComponent* component = videoPlayer_.get()) {
        engine::VideoPlayer& player = component->player();
        // The previous video is stopped before the address changes, then the new one is prepared.
        // Playback waits for that preparation to end.
        player.Stop();
        player.SetUrl(VideoPath);
        player.Prepare();
        player.SetAudioOutputMode(engine::VideoAudioOutputMode::AudioSource);
        player.EnableAudioTrack(0, true);
        player.SetTargetAudioSource(0, audioSource_.get());
    }
    SetUpRawImageAspectRatio();
    // A routine from an earlier call may still be waiting for preparation. Without this stop both
    // would start the player and the sound.
    StopRoutine(playback_);
    playback_ = StartRoutine(Playback());
}

engine::Routine VideoPlayerController::Playback() {
    engine::VideoPlayerComponent* component = videoPlayer_.get();
    if (component == nullptr) co_return;
    const engine::VideoPlayer* player = &component->player();
    // Picture and sound are started together only after preparation, so the sound does not run
    // ahead of a video that is still loading.
    co_await engine::WaitUntil([player] { return player->IsPrepared(); });
    // A new frame texture drops the state held for the previous video.
    picture_ = engine::VideoFrameTexture();
    component->player().Play();
    audioSource_->Play();
}

void VideoPlayerController::OnUpdate() {
    const engine::VideoPlayerComponent* component = videoPlayer_.get();
    if (!showing_ || component == nullptr || !rawImage) return;
    // The raw image is touched only when the player has delivered a new picture.
    if (picture_.Update(component->player())) rawImage->texture = picture_.texture();
}

bool VideoPlayerController::IsPlaying() const {
    const engine::VideoPlayerComponent* component = videoPlayer_.get();
    return showing_ && component != nullptr && component->player().IsPlaying();
}

void VideoPlayerController::OnVideoError(const std::string& message) {
    // An error that arrives after the preview was closed is dropped, so no message appears for a
    // video that is no longer shown.
    if (!showing_) return;
    // The preview is closed before the message opens. VideoPath is left as it was, so the message
    // can still name the file.
    ReturnButton();
    engine::Log::Warning("Preview failed: " + message);
    if (ModalCanvas* modal = SingletonSlot<ModalCanvas>::Find()) {
        modal->ShowMessage("Error",
                           "\"" + std::filesystem::path(VideoPath).filename().string() +
                               "\" cannot be played as a video: " + message,
                           true);
    }
}

void VideoPlayerController::PickVideoFileFromGallery() {
    const engine::Status asked = engine::Gallery::PickVideo(
        "Select a video for upload!", "video/*", [self = engine::Ref<VideoPlayerController>(this)](const std::string& path) {
            // The picker answers later through this callback, and the Ref covers the case that the
            // controller has gone by then.
            if (self) self->MediaPickCallback(path);
        });
    // Success here means only that the picker could be opened; the chosen path comes through the
    // callback.
    if (asked) return;
    engine::Log::Warning("Gallery unavailable: " + asked.error());
    if (ModalCanvas* modal = SingletonSlot<ModalCanvas>::Find())
        modal->ShowMessage("Error", "No video can be picked: " + asked.error() + ".", true);
}

void VideoPlayerController::MediaPickCallback(const std::string& path) {
    // An empty path carries no video, so whatever is showing stays as it is.
    if (path.empty()) return;
    PlaybackVideo(path, false);
}

void VideoPlayerController::ReturnButton() {
    // The routine goes first, since one still waiting for preparation could otherwise start the
    // video after the preview has closed.
    StopRoutine(playback_);
    if (engine::VideoPlayerComponent* component = videoPlayer_.get()) component->player().Stop();
    SetComponentsActive(false);
}

// Closing the preview leaves VideoPath in place. UploadVideo listens to the same event and still
// needs the path for the MIME type, whichever listener runs first.
void VideoPlayerController::OnUploadSuccess(const engine::WebRequest&) { ReturnButton(); }

void VideoPlayerController::OnUploadFail(const ErrorResponse& error) {
    ReturnButton();
    engine::Log::Error(error.ToString());
}

void VideoPlayerController::MoveFile(const std::string& filePath, const std::string& subFolder) {
    // The album entry keeps the recording's own file name, and VideoPath goes on pointing at the
    // original path for playback and upload.
    engine::Gallery::SaveVideoToAlbum(filePath, subFolder, std::filesystem::path(filePath).filename().string(),
                                      [self = engine::Ref<VideoPlayerController>(this)](const std::string& error) {
                                          if (self) self->MediaSaveCallback(error);
                                      });
}

void VideoPlayerController::MediaSaveCallback(const std::string& error) {
    if (!error.empty()) return;
    engine::Log::Info("Video saved to the gallery");
    if (ModalCanvas* modal = SingletonSlot<ModalCanvas>::Find()) modal->ShowPopupNotify("Video Saved!", 2.0f);
}

void VideoPlayerController::SetUpRawImageAspectRatio() {
    // The instance is tested before it is used, so a preview without a live camera keeps the
    // fitter's present ratio.
    if (!imageFitter || !ActiveWebCam::HasInstance() || !ActiveWebCam::Instance().Texture) return;
    // A ratio of 0 means that no camera size is known and is not passed on. A 1080 by 1920 picture
    // gives 0.5625.
    if (const float ratio = ActiveWebCam::AspectRatio(); ratio > 0.0f) imageFitter->aspectRatio = ratio;
}

}  // namespace quorrix
