#include "scenes/viewer/RecordAndShareRig.h"

#include "engine/scene/SceneObject.h"
#include "viewer/props/BlitToScreen.h"
#include "viewer/props/CopyTransform.h"
#include "viewer/share/RecordAndShareController.h"
#include "viewer/studio/JumpAnimation.h"

namespace quorrix {

namespace {

engine::Camera& RecordingCamera(const char* name, const engine::Camera& like, engine::Transform* parent) {
    engine::SceneObject* object = engine::SceneObject::Create(name, parent);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->cullingMask = like.cullingMask;
    camera->depth = like.depth;
    camera->clearFlags = like.clearFlags;
    camera->backgroundColor = like.backgroundColor;
    camera->SetEnabled(false);
    return *camera;
}

}  // namespace

void BuildRecordAndShare(engine::Camera& mainCamera, engine::Camera& groundCamera, engine::VideoPlayerComponent& video) {
    engine::Camera& recordingMain = RecordingCamera("RecordingMainCamera", mainCamera, nullptr);
    engine::Camera& recordingGround = RecordingCamera("RecordingGroundCamera", groundCamera, &recordingMain.transform());
    // The ground camera rides on the recording camera as the viewer's rides on the main one.
    recordingGround.sceneObject().AddComponent<CopyTransform>()->transformToCopy = &groundCamera.sceneObject();

    auto* blit = recordingMain.sceneObject().AddComponent<BlitToScreen>();
    auto* controller = engine::SceneObject::Create("RecordAndShareController")->AddComponent<RecordAndShareController>();
    controller->videoController = &video;
    controller->visualizerCamera = JumpAnimation::instance();
    controller->blitToScreen = blit;
    controller->recordingMainCamera = &recordingMain;
    controller->recordingGroundCamera = &recordingGround;
    controller->mainCam = &mainCamera;
}

}  // namespace quorrix
