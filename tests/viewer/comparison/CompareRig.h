#pragma once

#include <memory>

#include "viewer/comparison/AnimatorInfo.h"
#include "engine/anim/AnimationClip.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/SceneObject.h"

namespace compare_test {

// A root with one child "Hips" and an animator on the root whose one state plays `clip`.
engine::Animator& AnimatedRig(const char* name, std::shared_ptr<engine::AnimationClip> clip);

// A clip of `length` seconds that moves "Hips" from `from` to `to`.
std::shared_ptr<engine::AnimationClip> HipsClip(const char* name, float length, glm::vec3 from, glm::vec3 to);

// One frame with that key pressed, then one with it released.
void PressKey(engine::KeyCode key);
void Frames(int count);

}  // namespace compare_test
