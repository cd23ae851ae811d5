#pragma once

namespace engine {

// AlwaysAnimate samples also while nothing of the object is drawn; CullCompletely pauses when every
// renderer below the object is off.
enum class AnimatorCullingMode { AlwaysAnimate, CullCompletely };

}  // namespace engine
