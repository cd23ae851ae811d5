#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/render/CameraClearFlags.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// A view of the loaded scenes. It looks along its object's +Z with +Y up; cameras draw in increasing
// `depth`, each into its target texture or, without one, into the screen.
class Camera final : public Behaviour {
public:
    ~Camera() override;

    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    // Bit n set: objects on layer n are drawn.
    std::uint32_t cullingMask = 0xffffffffu;
    // Bit n set: objects on layer n that are drawn fill the depth buffer only. A camera drawing over an earlier
    // one of the same view keeps their colours from it, while they still hide what lies behind them.
    std::uint32_t depthOnlyMask = 0;
    float depth = 0.0f;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // The part of the target drawn into, as fractions of its size: x, y (from the lower left), width, height.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture;
    // Draws this many times larger in each direction, then reduces: smoother edges at a cost.
    int supersampling = 1;

    Event<Camera&> onPreRender;
    Event<Camera&> onPostRender;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object.
    static std::vector<Camera*> allCameras();

    // The target's size in pixels (the screen's without a target texture; 0 x 0 without either).
    glm::ivec2 targetSize() const;
    // `rect` in the target's pixels: x, y, width, height.
    glm::vec4 pixelRect() const;
    void SetPixelRect(const glm::vec4& pixels);
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    // A point in target pixels with z the distance in front of the camera, to world space, and back.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // Draws this camera now, outside the frame's order.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
