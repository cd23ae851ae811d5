#pragma once

#include <gtest/gtest.h>

#include "common/ViewerSceneNames.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneManager.h"
#include "scenes/viewer/BuildOrder.h"
#include "tests/support/EngineTest.h"

namespace studio_test {

// The studio scene built in this process on a 1280x720 screen, with no host and no scan, after `frames`
// frames.
class StudioSceneTest : public testing_support::EngineTest {
protected:
    void LoadStudio(int frames) {
        engine::Screen::SetSize(1280, 720);
        static_cast<void>(quorrix::RegisterScenes());
        ASSERT_TRUE(engine::SceneManager::LoadScene(quorrix::studioViewerSceneName));
        testing_support::StepFrames(frames);
    }
};

}  // namespace studio_test
