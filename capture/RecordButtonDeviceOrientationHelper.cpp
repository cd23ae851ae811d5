/*
 * Switches a rectangle between two stored layouts according to which screen side is longer.
 * OnUpdate compares the screen with isLandscape and acts only on a change, while the camera's
 * start event applies the matching layout regardless of that flag. A square screen leaves the
 * layout as it is in both paths.
 */
#include "capture/RecordButtonDeviceOrientationHelper.h"

#include "capture/ActiveWebCam.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/os/Screen.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

namespace quorrix {

void RecordButtonDeviceOrientationHelper::OnCreate() {
    rect_ = GetComponent<engine::RectTransform>();
    ActiveWebCam::OnWebCamStartStreaming.Subscribe(*this, [this] { OnStreamStart(); });
}

void RecordButtonDeviceOrientationHelper::OnUpdate() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    if (width > height && !isLandscape) {
        SetPreset(landscapePreset);
        isLandscape = true;
    } else if (height > width && isLandscape) {
        SetPreset(portraitPreset);
        isLandscape = false;
    }
}

// Needed because isLandscape begins as false: on a screen that starts in portrait, OnUpdate sees
// no change and would not apply portraitPreset.
void RecordButtonDeviceOrientationHelper::OnStreamStart() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    if (width == height) return;
    isLandscape = width > height;
    SetPreset(isLandscape ? landscapePreset : portraitPreset);
}

void RecordButtonDeviceOrientationHelper::SetPreset(const RectTransformPreset& preset) {
    engine::Log::Info("turn");
    if (!rect_) return;
    rect_->pivot = preset.pivot;
    rect_->anchorMin = preset.anchorMin;
    rect_->anchorMax = preset.anchorMax;
    rect_->sizeDelta = preset.sizeDelta;
    rect_->anchoredPosition = glm::vec2(preset.position);
    // The preset holds its angles in degrees, and glm builds the quaternion from radians.
    transform().SetRotation(glm::quat(glm::radians(preset.eulerAngles)));
    transform().SetLocalScale(preset.scale);
}

}  // namespace quorrix
