#pragma once

namespace engine {

// AlwaysAnimate samples also while nothing of the object is drawn; BasedOnRenderers pauses when every
// renderer below the object is off.
enum class AnimationCullingType { AlwaysAnimate, BasedOnRenderers };

}  // namespace engine
