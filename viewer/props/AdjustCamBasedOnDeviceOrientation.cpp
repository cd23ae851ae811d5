/*
 * Fits the main camera's field of view to its aspect, at start from the camera's own value and
 * later from the 60 degree reference. With lastStoredAspect still 0, the first update that finds a
 * valid aspect replaces what OnStart set.
 */
#include "viewer/props/AdjustCamBasedOnDeviceOrientation.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace quorrix {

namespace {
constexpr float kReferenceFieldOfView = 60.0f;
}

float AdjustCamBasedOnDeviceOrientation::FieldOfViewFor(float aspect, float reference) {
    // From a reference of 60, 16:9 gives 33.75 degrees and 9:16 gives about 53.3. The aspect must
    // not be zero; OnUpdate checks that before calling.
    return aspect < 1.0f ? reference / aspect * 0.5f : reference / aspect;
}

void AdjustCamBasedOnDeviceOrientation::OnStart() {
    initialAspect = kReferenceFieldOfView;
    engine::Camera* camera = engine::Camera::main();
    if (!camera || camera->aspect() <= 0.0f) return;
    camera->fieldOfView = camera->fieldOfView / camera->aspect() * 0.5f;
}

void AdjustCamBasedOnDeviceOrientation::OnUpdate() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float aspect = camera->aspect();
    // Nothing to frame before the camera has a target.
    if (aspect <= 0.0f || aspect == lastStoredAspect) return;
    camera->fieldOfView = FieldOfViewFor(aspect, initialAspect);
    lastStoredAspect = aspect;
}

}  // namespace quorrix
