#include <gtest/gtest.h>

#include <memory>

#include "app/BottomBarAnimations.h"
#include "app/NavigationController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "scenes/app/SceneBuilders.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::MenuScreens;

class BottomBarAnimationsTest : public testing_support::EngineTest {};

// The tabs as the start scene makes them: an animator over a highlight; one tab without an animation.
TEST_F(BottomBarAnimationsTest, OnlyTheOpenedPagesTabIsShownAndItsHighlightGrows) {
    const std::shared_ptr<engine::AnimatorController> controller = quorrix::TabExpandController();
    auto* bar = engine::SceneObject::Create("Bar")->AddComponent<quorrix::BottomBarAnimations>();
    for (int page = 0; page < quorrix::menuScreenCount; ++page) {
        if (page == static_cast<int>(MenuScreens::Notifications)) {
            bar->barAnimator.emplace_back();
            continue;
        }
        engine::SceneObject* tab = engine::SceneObject::Create("Tab");
        engine::SceneObject::Create("Highlight", &tab->transform());
        auto* animator = tab->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = controller;
        bar->barAnimator.emplace_back(animator);
    }
    for (MenuScreens opened : {MenuScreens::Scenes, MenuScreens::Notifications, MenuScreens::NewScan}) {
        SCOPED_TRACE(static_cast<int>(opened));
        quorrix::NavigationController::OnScreenOpen.Invoke(opened);
        testing_support::StepFrames(1, 0.05);
        for (int page = 0; page < quorrix::menuScreenCount; ++page) {
            const engine::Animator* animator = bar->barAnimator[static_cast<std::size_t>(page)].get();
            if (!animator) continue;
            const bool isOpened = page == static_cast<int>(opened);
            EXPECT_EQ(animator->sceneObject().activeSelf(), isOpened);
            if (!isOpened) continue;
            EXPECT_EQ(animator->GetCurrentStateName(0), "Expand");
            const engine::Transform& highlight = *animator->transform().children().front();
            EXPECT_LT(highlight.localScale().y, 0.5f);
            testing_support::StepFrames(10, 0.05);
            EXPECT_FLOAT_EQ(highlight.localScale().y, 1.0f);
        }
    }
}

}  // namespace
