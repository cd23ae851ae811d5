/*
 * Measures a character's hips once against its parent node and the floor, then answers later
 * questions by scaling those stored values with the root bone's present scale. The measurements
 * themselves are not renewed, so the character has to stand in its rest placement when the object
 * is made.
 */
#include "motion/retarget/HumanoidInfo.h"

#include <glm/geometric.hpp>
#include <sstream>

#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

namespace {

constexpr float kNoHeight = 1e-6f;

std::string Text(const glm::vec3& v) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

std::string NodeName(const engine::Ref<engine::Transform>& node) {
    return node ? node->sceneObject().name() : std::string("null");
}

glm::vec3 WorldPosition(const engine::Ref<engine::Transform>& node) {
    return node ? node->position() : glm::vec3(0.0f);
}

}  // namespace

HumanoidInfo::HumanoidInfo(engine::Transform& parentNode, engine::Transform& rootBoneNode, float sourceHeight)
    : rootBone(&rootBoneNode), parent(&parentNode) {
    const glm::vec3 hips = rootBoneNode.position();
    initRootPosition = hips;
    rootOffset = glm::vec3(0.0f, hips.y - parentNode.position().y, 0.0f);
    sourceMotionHeight = sourceHeight;
    initialScale = rootBoneNode.lossyScale().y;
    // Without a floor below the hips, height stays zero and a correction by Height() adds nothing.
    if (auto floor = engine::Physics::Raycast(hips, glm::vec3(0.0f, -1.0f, 0.0f))) height = hips - floor->point;
}

float HumanoidInfo::CurrentScale() const {
    // A destroyed bone or a zero starting scale counts as unscaled, which also avoids dividing by
    // zero.
    if (!rootBone || initialScale == 0.0f) return 1.0f;
    return rootBone->lossyScale().y / initialScale;
}

float HumanoidInfo::MotionRatio() const {
    if (sourceMotionHeight <= kNoHeight) return 1.0f;
    // Hips 1.0 above the parent and a source height of 0.8 give 1.25; doubling the character's
    // scale afterwards gives 2.5.
    return glm::length(RootOffset()) / sourceMotionHeight;
}

std::string HumanoidInfo::ToString() const {
    std::ostringstream out;
    out << "Humanoid info with:\n- Root Bone: " << NodeName(rootBone) << " : " << Text(WorldPosition(rootBone))
        << "\n- Parent: " << NodeName(parent) << " : " << Text(WorldPosition(parent))
        << "\n- Root Offset: " << Text(rootOffset) << "\n- Height: " << Text(height)
        << "\n- Initial Scale: " << initialScale << "\n- Motion Ratio: " << MotionRatio();
    return out.str();
}

}  // namespace quorrix
