/*
 * Tells whether the rig tours its presets or obeys the user.
 */
#pragma once

#include <cstdint>

namespace quorrix {

enum class VisualizerCameraMode : std::int32_t { Animated = 0, Manual = 1 };

}  // namespace quorrix
