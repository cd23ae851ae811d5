#pragma once

namespace engine {

// What a clip does past its end: stop on the last pose, or start over.
enum class AnimationWrapMode { Once, Loop };

}  // namespace engine
