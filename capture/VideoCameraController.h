#pragma once

#include "capture/WebCamTexture.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace engine {
class RendererComponent;
}

namespace quorrix {

// Asks for the camera and the microphone, then streams the default camera onto a renderer's material.
class VideoCameraController : public engine::Behaviour {
public:
    engine::Ref<engine::RendererComponent> targetRenderer;
    int targetWidth = 1920;
    int targetHeight = 1080;
    int targetFPS = 30;
    bool foundVideoCamera = false;

    const std::shared_ptr<WebCamTexture>& cameraTexture() const { return cameraTexture_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine Stream();

    std::shared_ptr<WebCamTexture> cameraTexture_;
};

}  // namespace quorrix
