/*
 * Gives overlay tests a clean input, screen and tween state, one canvas and an event system, with
 * helpers to place elements, click and use a separate data folder. Engine state is global, so
 * SetUp and TearDown both reset it, inside the lifetime of the EngineTest base. A test that calls
 * UseDataFolder has the environment variable and the stores that depend on it put back in
 * TearDown.
 */
#pragma once

#include "common/StatsKeeper.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiObject.h"
#include "tests/support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace core_test {

// An 800 x 600 screen with one canvas and an event system, for the overlays' tests.
class PanelTestCanvas : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Screen::SetSize(800, 600);
        engine::Tweener::Clear();
        engine::SceneObject* root = engine::SceneObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        canvas = root->AddComponent<engine::Canvas>();
        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        // Only tests that changed the data folder pay for this. The variable goes first, so that
        // the reload no longer sees the test's folder.
        if (usesDataFolder_) {
            unsetenv("QUORRIX_DATA_DIR");
            engine::Preferences::Reload();
            quorrix::StatsKeeper::Unload();
        }
        engine::Tweener::Clear();
        engine::Input::Reset();
        engine::Screen::Reset();
        EngineTest::TearDown();
    }

    // Without a parent the element hangs directly under the canvas.
    engine::RectTransform& Element(const std::string& name, glm::vec2 at, glm::vec2 size,
                                   engine::Transform* parent = nullptr) {
        engine::RectTransform& rt = engine::NewUiObject(name, parent ? parent : &canvas->transform());
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return rt;
    }

    // An empty persistent data folder for this test, under the build folder.
    void UseDataFolder(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(QUORRIX_BINARY_DIR) / "test-data" / name;
        // Clears what an earlier run left under the same name. This and the new variable must come
        // before the reload, or old values could be picked up.
        std::filesystem::remove_all(folder);
        setenv("QUORRIX_DATA_DIR", folder.c_str(), 1);
        engine::Preferences::Reload();
        quorrix::StatsKeeper::Unload();
        usesDataFolder_ = true;
    }

    // Presses and releases in two separate frames of 1/60 s, so the event system sees the button
    // go down in one and up in the next. Each frame's input is fed after BeginFrame and before
    // RunFrame.
    static void Click(glm::vec2 position) {
        for (bool down : {true, false}) {
            engine::Input::BeginFrame(1.0f / 60.0f);
            engine::Input::FeedMouseMove(position);
            engine::Input::FeedMouseButton(0, down);
            engine::FrameLoop::RunFrame(1.0 / 60.0);
        }
    }

    // Set by SetUp; the component belongs to its scene object, so tests must not delete it.
    engine::Canvas* canvas = nullptr;

private:
    bool usesDataFolder_ = false;
};

}  // namespace core_test
