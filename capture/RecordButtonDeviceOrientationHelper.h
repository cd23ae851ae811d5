#pragma once

#include "capture/RectTransformPreset.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class RectTransform;
}

namespace quorrix {

// Moves the record button between its portrait and its landscape layout as the screen turns.
class RecordButtonDeviceOrientationHelper : public engine::Behaviour {
public:
    RectTransformPreset portraitPreset;
    RectTransformPreset landscapePreset;
    bool isLandscape = false;

    void SetPreset(const RectTransformPreset& preset);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void OnStreamStart();

    engine::Ref<engine::RectTransform> rect_;
};

}  // namespace quorrix
