#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace quorrix::VisualiationTool {

// Keeps its object at the offset it had from a target when it started: as the target's child, in local
// values, or in world values with an extra offset.
class FollowTransform : public engine::Behaviour {
public:
    // Scene data.
    bool justMakeItAChild = false;
    bool alsoCopyRotation = false;
    bool useLocalPosAndRot = false;
    bool resetToInitialPosAndRotWhenMissingTransformToFollow = false;
    glm::vec3 additionalOffset{0.0f};
    engine::Ref<engine::Transform> transformToFollow;

    bool initialized() const { return initialized_; }
    glm::vec3 initialOffset() const { return initialOffset_; }

    void Init();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    glm::vec3 initialOffset_{0.0f};
    bool initialized_ = false;
    glm::vec3 initialPosition_{0.0f};
    glm::quat initialRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace quorrix::VisualiationTool
