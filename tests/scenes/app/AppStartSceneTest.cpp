#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/LoginModule.h"
#include "app/NavigationController.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "overlays/CanvasGroupSlider.h"
#include "overlays/ModalCanvas.h"
#include "scenes/app/AppLayout.h"
#include "scenes/app/BuildOrder.h"
#include "tests/api/RouterFixture.h"

namespace {

namespace layout = quorrix::app_layout;

// The app's start scene on a phone-sized screen, its client on the fake service.
class AppStartSceneTest : public router_test::RouterTest {
protected:
    void SetUp() override {
        RouterTest::SetUp();
        engine::Screen::SetSize(400, 800);
        engine::Preferences::Reload();
        engine::Preferences::DeleteKey("username");
        quorrix::QuorrixAPISettings settings = Settings();
        settings.domain = "127.0.0.1:" + std::to_string(service->Port()) + "/";
        shared = std::make_shared<quorrix::QuorrixAPIRouter>(settings);
        quorrix::RegisterAppScenes(shared);
        engine::SceneManager::LoadScene(quorrix::appStartSceneName);
        testing_support::StepFrames(3);
    }
    void TearDown() override {
        RouterTest::TearDown();
        shared.reset();
    }

    // The element's rectangle in the phone column's terms (the screen is the column here).
    static layout::UiRect RectOf(const engine::SceneObject& object) {
        const engine::Rect r = object.GetComponent<engine::RectTransform>()->ScreenRect();
        return {r.x, 800.0f - (r.y + r.height), r.width, r.height};
    }

    static void ExpectAt(const engine::SceneObject* object, layout::UiRect expected) {
        ASSERT_NE(object, nullptr);
        const layout::UiRect placed = RectOf(*object);
        EXPECT_NEAR(placed.x, expected.x, 0.5f) << object->name();
        EXPECT_NEAR(placed.y, expected.y, 0.5f) << object->name();
        EXPECT_NEAR(placed.width, expected.width, 0.5f) << object->name();
        EXPECT_NEAR(placed.height, expected.height, 0.5f) << object->name();
    }

    std::shared_ptr<quorrix::QuorrixAPIRouter> shared;
};

TEST_F(AppStartSceneTest, WithoutASavedLoginTheLoginFormShowsWhereTheLayoutSays) {
    auto* login = engine::FindObjectOfType<quorrix::LoginModule>(true);
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->sceneObject().activeInHierarchy());
    ExpectAt(login->usernameField ? &login->usernameField->sceneObject() : nullptr, layout::firstField);
    ExpectAt(login->passwordField ? &login->passwordField->sceneObject() : nullptr, layout::secondField);
    const auto* pages = engine::FindObjectOfType<quorrix::NavigationController>(true);
    ASSERT_NE(pages, nullptr);
    EXPECT_FALSE(pages->mainCanvas->activeInHierarchy());
    // The interface layer is there for the pages' messages.
    EXPECT_TRUE(quorrix::ModalCanvas::HasInstance());
}

TEST_F(AppStartSceneTest, ThePagesTabsAndBarStandWhereTheLayoutSays) {
    auto* navigation = engine::FindObjectOfType<quorrix::NavigationController>(true);
    ASSERT_NE(navigation, nullptr);
    navigation->SetMainCanvasActive(true);
    testing_support::StepFrames(1);
    ExpectAt(navigation->navigationBar.get(), layout::navigationBar);
    ASSERT_EQ(navigation->mainScreens.size(), 5u);
    for (int page = 0; page < 5; ++page)
        ExpectAt(&navigation->mainScreens[static_cast<std::size_t>(page)].toggle->sceneObject(), layout::Tab(page));
    EXPECT_TRUE(navigation->mainScreens[2].toggle->isOn());
    EXPECT_TRUE(navigation->mainScreens[2].slider->sceneObject().activeSelf());
}

}  // namespace
