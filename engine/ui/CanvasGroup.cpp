/*
 * Combines the settings of the groups on an object and its ancestors, with one upward walk behind
 * all three queries.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

template <class F>
void ForEachGroup(const SceneObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (CanvasGroup* group : t->sceneObject().GetComponents<CanvasGroup>()) {
            // Skipped before ignoreParentGroups is read, so a disabled group cannot end the walk.
            if (!group->enabled()) continue;
            visit(*group);
            // Tested after the visit, so the group's own settings count: 0.5 under 0.5 gives 0.25,
            // or 0.5 if the lower one ignores its parents.
            if (group->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
    return allowed;
}

}  // namespace engine
