#pragma once

#include "engine/core/SystemState.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Runtime;
class Transform;

// Starts and ends tweens. Every tween is advanced once per frame, after update and its routines; a tween whose
// target is destroyed ends silently. Ids start at 1 in each runtime and are never reused in it.
class Tweener {
public:
    static Tween& Move(Transform& target, glm::vec3 to, float duration);
    static Tween& MoveLocal(Transform& target, glm::vec3 to, float duration);
    // Local Euler angles in degrees.
    static Tween& RotateLocal(Transform& target, glm::vec3 to, float duration);
    static Tween& Scale(Transform& target, glm::vec3 to, float duration);
    static Tween& AnchoredMove(RectTransform& target, glm::vec2 to, float duration);
    static Tween& Alpha(CanvasGroup& target, float to, float duration);
    static Tween& Alpha(Graphic& target, float to, float duration);
    static Tween& Color(Graphic& target, glm::vec4 to, float duration);
    // A plain value handed to `step`; tied to `target` (may be null) for kill and liveness.
    static Tween& Value(const Object* target, float from, float to, float duration, std::function<void(float)> step);
    static Tween& Delay(float seconds, std::function<void()> call);

    // Ends without completing: nothing more is set and no completion is called.
    static void Kill(int id);
    // Every tween on the component, or on any component of the object.
    static void Kill(const Object& target);
    static bool IsTweening(int id);
    static bool IsTweening(const Object& target);
    static int Count();

    // One frame's step by the frame's scaled and unscaled time (the runtime calls it after sampling the
    // animations).
    static void Advance();
    // Drops every tween (tests).
    static void Clear();

private:
    friend class Runtime;
    static SystemState NewSystem();
    static Tween& Add(const Object* target, float duration, Tween::Start start);
};

}  // namespace engine
