#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quorrix {

// One live pose: the root position, then 23 joint rotations (w, x, y, z) in the on-premises Gen3 order.
using PoseVector = std::vector<float>;

inline constexpr std::size_t kPoseVectorSize = 95;

inline bool IsPoseVector(std::span<const float> values) { return values.size() == kPoseVectorSize; }

}  // namespace quorrix
