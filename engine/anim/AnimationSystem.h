#pragma once

#include "engine/core/SystemState.h"

namespace engine {

class Animation;
class Animator;
class Runtime;

// Samples every enabled Animation and Animator once per frame; the runtime calls Sample in its animation
// step. Components leave the registry when disabled or destroyed, also after their runtime has ended.
class AnimationSystem {
public:
    static void Add(Animation& animation);
    static void Remove(Animation& animation);
    static void Add(Animator& animator);
    static void Remove(Animator& animator);

    // Advances every registered component by the frame's delta time.
    static void Sample();

private:
    friend class Runtime;
    static SystemState NewSystem();
};

}  // namespace engine
