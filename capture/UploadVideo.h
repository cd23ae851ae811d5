#pragma once

#include "api/ErrorResponse.h"
#include "capture/FilestackResponse.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {
class Text;
class Toggle;
class WebRequest;
}  // namespace engine

namespace quorrix {

class QuorrixAPIRouter;

// The upload page after the preview: sends the previewed video to the file store as one multipart upload,
// shows the bytes going out on the modal progress panel (which can cancel it), announces the stored file to
// the service as a new scan, and shows how that went on one of its four screens.
class UploadVideo : public engine::Behaviour {
public:
    static inline FilestackResponse Response;

    // Scene data.
    QuorrixAPIRouter* apiRouter = nullptr;
    engine::Ref<engine::Toggle> privateUploadToggle;
    engine::Ref<engine::SceneObject> privateUploadDescription;
    engine::Ref<engine::SceneObject> uploadScreen;
    engine::Ref<engine::SceneObject> uploadingScreen;
    engine::Ref<engine::SceneObject> successfulScreen;
    engine::Ref<engine::SceneObject> failureScreen;
    // What went wrong, on the failure screen.
    engine::Ref<engine::Text> failureDescription;

    void UploadVideoFile();
    void OnUploadSuccess(const engine::WebRequest& body);
    void OnUploadFail(const ErrorResponse& error);
    void SendPostToServer();
    void PostNewScanSuccess(const engine::WebRequest& body);
    void PostNewScanFailure(const ErrorResponse& error);
    void ToggleTransition(engine::SceneObject* lastScreen, engine::SceneObject* desiredScreen);
    // The failure screen's way back to the upload screen, for the same video.
    void RetryUpload();
    // The navigation's page-opened event: the new-scan page or another one.
    void OnScreenOpen(bool newScanPage);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowFailure(const std::string& reason);
    void CancelUpload();

    engine::RoutineHandle upload_;
    engine::Ref<engine::SceneObject> shownScreen_;
};

}  // namespace quorrix
