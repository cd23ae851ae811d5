#pragma once

#include <vector>

#include "motion/retarget/TransformUnscaledInfo.h"

namespace quorrix {

// A muscle-space pose as the retargeter hands it from its source to every target.
struct Pose {
    std::vector<float> Muscles;
    TransformUnscaledInfo Body;
};

}  // namespace quorrix
