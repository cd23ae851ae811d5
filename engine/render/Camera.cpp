/*
 * Maps between world space and the pixels of a camera's target, and keeps track of which cameras
 * are enabled. Sizes flow from targetSize through pixelRect into the aspect, the projection and
 * both point conversions, so a change of target or window shows at the next call, with nothing
 * cached. Matrices and conversions share CameraToWorld, which keeps them in agreement.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Display.h"
#include "engine/render/EnabledSet.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Placement without scale: a scaled camera object must not stretch the view.
glm::mat4 CameraToWorld(const Transform& transform) {
    // The rotation applies first and the translation second; the other way round, the camera would
    // swing about the world's origin.
    return glm::translate(glm::mat4(1.0f), transform.position()) * glm::mat4_cast(transform.rotation());
}

}  // namespace

// Also removed here, so that a camera destroyed without OnDisable leaves no dangling pointer for
// main() to meet.
Camera::~Camera() { EnabledSet<Camera>::Remove(this); }

void Camera::OnEnable() { EnabledSet<Camera>::Add(this); }
void Camera::OnDisable() { EnabledSet<Camera>::Remove(this); }

Camera* Camera::main() {
    // With several matches, the first in the set's order wins.
    for (Camera* camera : EnabledSet<Camera>::items()) {
        if (camera->isActiveAndEnabled() && camera->sceneObject().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : EnabledSet<Camera>::items()) {
        if (camera->isActiveAndEnabled()) cameras.push_back(camera);
    }
    return cameras;
}

// A target texture goes before the display; with neither, the size is zero and the callers below
// must cope.
glm::ivec2 Camera::targetSize() const {
    if (targetTexture) return {targetTexture->width(), targetTexture->height()};
    if (Display* display = Display::Current()) return {display->width(), display->height()};
    return {0, 0};
}

// Scales fractions to pixels: rect (0.5, 0, 0.5, 1) on an 800 by 600 target gives (400, 0, 400,
// 600).
glm::vec4 Camera::pixelRect() const {
    glm::vec2 size(targetSize());
    return {rect.x * size.x, rect.y * size.y, rect.z * size.x, rect.w * size.y};
}

void Camera::SetPixelRect(const glm::vec4& pixels) {
    glm::vec2 size(targetSize());
    // Without a target there is nothing to divide by, so rect stays as it was.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    rect = {pixels.x / size.x, pixels.y / size.y, pixels.z / size.x, pixels.w / size.y};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().z)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().w)); }

float Camera::aspect() const {
    glm::vec4 pixels = pixelRect();
    // The fallback of 1 keeps the projection finite when the height is zero.
    return pixels.w > 0.0f ? pixels.z / pixels.w : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(CameraToWorld(transform())); }

glm::mat4 Camera::projectionMatrix() const {
    // Left-handed, so the camera looks along +z, with depth from -1 to 1 as OpenGL expects by
    // default.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

// screen.z is the depth along the view axis, not the straight distance to the point. In an 800 by
// 600 rectangle at the origin, (400, 300, 10) lies 10 units straight ahead.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec4 pixels = pixelRect();
    if (pixels.z <= 0.0f || pixels.w <= 0.0f) return transform().position();
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    float ndcX = (screen.x - pixels.x) / pixels.z * 2.0f - 1.0f;
    float ndcY = (screen.y - pixels.y) / pixels.w * 2.0f - 1.0f;
    glm::vec3 local(ndcX * halfHeight * aspect() * screen.z, ndcY * halfHeight * screen.z, screen.z);
    return glm::vec3(CameraToWorld(transform()) * glm::vec4(local, 1.0f));
}

// Undoes ScreenToWorldPoint. A point behind the camera gets a negative z and mirrored x and y, so
// check z before using them.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 pixels = pixelRect();
    glm::vec3 local = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
    // A point in the camera's own plane has no projection, so the rectangle's centre stands in and
    // the division by zero is avoided.
    if (std::abs(local.z) < 1e-6f) return {pixels.x + pixels.z * 0.5f, pixels.y + pixels.w * 0.5f, local.z};
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    float ndcX = local.x / (local.z * halfHeight * aspect());
    float ndcY = local.y / (local.z * halfHeight);
    return {pixels.x + (ndcX + 1.0f) * 0.5f * pixels.z, pixels.y + (ndcY + 1.0f) * 0.5f * pixels.w, local.z};
}

void Camera::Render() { Renderer::Render(*this); }

}  // namespace engine
