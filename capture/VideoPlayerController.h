#pragma once

#include "api/ErrorResponse.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/video/VideoFrameTexture.h"

#include <memory>
#include <string>

namespace engine {
class AspectRatioFitter;
class Button;
class RawImage;
class RectTransform;
class UiImage;
class VideoPlayerComponent;
class WebRequest;
}  // namespace engine

namespace quorrix {

// The new-scan page's preview: plays a fresh recording or a video picked from the gallery, with its sound,
// so that the user can confirm it for upload or go back. A fresh recording is also saved into the gallery.
// Its static slots tell the camera page and the upload page which video to upload and how the upload ended.
class VideoPlayerController : public engine::Behaviour {
public:
    static constexpr const char* galleryAlbum = "QUORRIX";

    static inline std::string VideoPath;
    static inline engine::Event<const ErrorResponse&> OnVideoUploadFail;
    static inline engine::Event<const engine::WebRequest&> OnVideoUploadSuccess;

    // Scene data.
    engine::Ref<engine::UiImage> background;
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> returnButton;
    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::RectTransform> imageParent;
    engine::Ref<engine::AspectRatioFitter> imageFitter;

    void SetComponentsActive(bool active);
    void PlaybackVideo(const std::string& videoPath, bool freshRecorded);
    void PickVideoFileFromGallery();
    void MediaPickCallback(const std::string& path);
    void ReturnButton();
    void OnUploadSuccess(const engine::WebRequest& body);
    void OnUploadFail(const ErrorResponse& error);
    void MoveFile(const std::string& filePath, const std::string& subFolder);
    void MediaSaveCallback(const std::string& error);
    void SetUpRawImageAspectRatio();

    bool IsShowing() const { return showing_; }
    bool IsPlaying() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Routine Playback();
    void OnVideoError(const std::string& message);

    engine::Ref<engine::VideoPlayerComponent> videoPlayer_;
    std::unique_ptr<engine::AudioSource> audioSource_;
    engine::VideoFrameTexture picture_;
    engine::RoutineHandle playback_;
    bool showing_ = false;
};

}  // namespace quorrix
