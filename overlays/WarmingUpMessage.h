#pragma once

#include "common/Singleton.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
}

namespace quorrix {

// The panel with a progress bar shown while a viewer loads in the standalone app.
class WarmingUpMessage : public Singleton<WarmingUpMessage> {
public:
    engine::Ref<engine::SceneObject> warmingUp;
    engine::Ref<engine::Slider> slider;

    void SetWarmingUpActive(bool value);
    void UpdateProgress(float progress);

protected:
    void OnCreate() override;
};

}  // namespace quorrix
