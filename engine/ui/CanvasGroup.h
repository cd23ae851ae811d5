#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

class SceneObject;

// Opacity and input switches for an element and everything below it; nested groups multiply their alpha
// and all must allow interaction or pointer blocking, up to a group that ignores its parents.
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups at and above `object` say.
    static float EffectiveAlpha(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);
};

}  // namespace engine
