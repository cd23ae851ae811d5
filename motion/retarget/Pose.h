#pragma once

#include <array>
#include <vector>

#include "engine/humanoid/FloorContact.h"
#include "motion/retarget/TransformUnscaledInfo.h"

namespace quorrix {

// A muscle-space pose as the retargeter hands it from its source to every target.
struct Pose {
    std::vector<float> Muscles;
    TransformUnscaledInfo Body;
    // How high each foot (left, right) stood above its floor, in leg lengths; unknown unless a source sensed it.
    std::array<float, 2> FeetAboveFloor{engine::FloorContact::kUnknown, engine::FloorContact::kUnknown};
};

}  // namespace quorrix
