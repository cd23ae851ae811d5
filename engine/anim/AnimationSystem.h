#pragma once

namespace engine {

class Animation;
class Animator;

// Samples every enabled Animation and Animator once per frame, in the frame's animation step. The step is
// hooked into the frame loop when the first component registers.
class AnimationSystem {
public:
    static void Add(Animation& animation);
    static void Remove(Animation& animation);
    static void Add(Animator& animator);
    static void Remove(Animator& animator);

    // Advances every registered component by the frame's delta time.
    static void Sample();
};

}  // namespace engine
