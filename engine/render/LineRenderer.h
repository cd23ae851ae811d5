#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Behaviour.h"

namespace engine {

// A straight line between two points in world space.
struct LineSegment {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
};

// Draws its segments in one colour over what each camera showing its object's layer drew. No depth test: a
// rig's lines stay visible inside the mesh that hides its bones. The width is in pixels of the camera's
// target, so a line reads the same near and far.
class LineRenderer final : public Behaviour {
public:
    ~LineRenderer() override;

    std::vector<LineSegment> segments;
    glm::vec4 color{1.0f};
    float width = 2.0f;

    // Every enabled line renderer on an active object, in the order they were enabled.
    static std::vector<LineRenderer*> allLineRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
