/*
 * Fades a canvas group to the other end of its alpha range over slideTime, then may start another
 * group's fade. Transition readies the object and blocks its input; the Fade routine changes alpha
 * frame by frame and gives input back at the end.
 */
#include "overlays/CanvasGroupFade.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <glm/common.hpp>

namespace quorrix {

void CanvasGroupFade::Transition(CanvasGroupFade* targetGroup) {
    engine::CanvasGroup* g = group.get();
    if (!g) return;
    if (!sceneObject().activeSelf()) {
        sceneObject().SetActive(true);
        g->alpha = 0.0f;
    }
    g->interactable = false;
    StartRoutine(Fade(targetGroup));
}

engine::Routine CanvasGroupFade::Fade(engine::Ref<CanvasGroupFade> targetGroup) {
    engine::CanvasGroup* g = group.get();
    const float from = g->alpha;
    // Only an alpha of exactly 0 fades in; a group at 0.3 counts as visible and fades out.
    const float to = from == 0.0f ? 1.0f : 0.0f;
    float elapsed = 0.0f;
    while (elapsed < slideTime) {
        elapsed += static_cast<float>(engine::Time::deltaTime());
        g->alpha = glm::mix(from, to, std::clamp(slideCurve.Evaluate(elapsed / slideTime), 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
    if (CanvasGroupFade* next = targetGroup.get()) next->Transition();
    g->interactable = true;
    // The next Transition switches the object on again at alpha 0, which makes that fade go in.
    if (g->alpha == 0.0f) sceneObject().SetActive(false);
}

}  // namespace quorrix
