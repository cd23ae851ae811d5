#pragma once

#include "common/SingletonRef.h"
#include "engine/os/Screen.h"

namespace engine {
class Scene;
}

namespace quorrix {

// Gives each scene its screen orientation while enabled: portrait for the app's main scene, automatic
// rotation elsewhere, and the AR view keeps whatever the studio set.
class LockRotation : public SingletonRef<LockRotation> {
public:
    void SetOrientation(engine::ScreenOrientation orientation);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SceneLoaded(const engine::Scene& scene);

    int subscription_ = 0;
};

}  // namespace quorrix
