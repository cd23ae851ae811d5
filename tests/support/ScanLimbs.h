#pragma once

#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <glm/geometric.hpp>

namespace testing_support {

// One limb segment: its joints on a CMU-style scan skeleton and on the generated characters.
struct ScanLimb {
    const char* scanFrom;
    const char* scanTo;
    const char* characterFrom;
    const char* characterTo;
};

// Arms and legs first, then the spine and the neck.
inline constexpr ScanLimb kScanLimbs[] = {
    {"LeftArm", "LeftForeArm", "LeftUpperArm", "LeftLowerArm"},
    {"LeftForeArm", "LeftHand", "LeftLowerArm", "LeftHand"},
    {"RightArm", "RightForeArm", "RightUpperArm", "RightLowerArm"},
    {"RightForeArm", "RightHand", "RightLowerArm", "RightHand"},
    {"LeftUpLeg", "LeftLeg", "LeftUpperLeg", "LeftLowerLeg"},
    {"LeftLeg", "LeftFoot", "LeftLowerLeg", "LeftFoot"},
    {"RightUpLeg", "RightLeg", "RightUpperLeg", "RightLowerLeg"},
    {"RightLeg", "RightFoot", "RightLowerLeg", "RightFoot"},
    {"Spine", "Spine1", "Chest", "UpperChest"},
    {"Neck1", "Head", "Neck", "Head"},
};

inline std::span<const ScanLimb> ArmsAndLegs() { return std::span(kScanLimbs).first(8); }

// A segment's direction in its rig root's frame, so that rigs placed and turned differently compare.
inline glm::vec3 LimbDirection(const engine::Transform& root, const char* from, const char* to) {
    const glm::vec3 world = root.FindDeep(to)->position() - root.FindDeep(from)->position();
    return glm::normalize(glm::inverse(root.rotation()) * world);
}

inline float AngleDegrees(glm::vec3 a, glm::vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

}  // namespace testing_support
