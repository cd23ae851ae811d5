#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// On a camera: while `targetTexture` is set, the camera draws into it and the texture is then stretched over
// the screen, so the screen shows what is being recorded at the recording's resolution.
class BlitToScreen : public engine::Behaviour {
public:
    std::shared_ptr<engine::RenderTexture> targetTexture;
    engine::Ref<engine::Camera> camera;  // the camera on this object when empty

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BeforeRender(engine::Camera& rendering);
    void AfterRender(engine::Camera& rendering);

    int preSubscription_ = 0;
    int postSubscription_ = 0;
};

}  // namespace quorrix
