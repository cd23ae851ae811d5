/*
 * Answers each OnScreenOpen by putting all tab animations away and then expanding the opened
 * page's own.
 */
#include "app/BottomBarAnimations.h"

#include "app/NavigationController.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void BottomBarAnimations::OnCreate() {
    NavigationController::OnScreenOpen.Subscribe(*this, [this](MenuScreens page) {
        for (const engine::Ref<engine::Animator>& animator : barAnimator)
            if (animator) animator->sceneObject().SetActive(false);
        const auto index = static_cast<std::size_t>(page);
        // A short list or an empty slot leaves all tabs put away: with three entries, MyProfile
        // (4) plays nothing.
        if (index >= barAnimator.size() || !barAnimator[index]) return;
        barAnimator[index]->sceneObject().SetActive(true);
        barAnimator[index]->SetTrigger("Expand");
    });
}

}  // namespace quorrix
