#pragma once

namespace engine {

// How well the AR session follows the world, or one of its planes: Limited while it still works things out.
enum class ARTrackingState { None, Limited, Tracking };

}  // namespace engine
