#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A humanoid pose that any humanoid rig can take. Every rotation is the bone's turn away from that rig's
// own T-pose reference, expressed in the body frame that all rigs share (+X right, +Y up, +Z forward).
// bodyPosition: the hips in that frame relative to the character's root, in the rig's leg lengths; up from
// 1 at the rig's rest height (its human scale).
// bodyRotation: the hips' turn. muscles: four values (x, y, z, w) per other bone, see HumanTrait.
struct HumanPose {
    glm::vec3 bodyPosition{0.0f};
    glm::quat bodyRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<float> muscles;
};

}  // namespace engine
