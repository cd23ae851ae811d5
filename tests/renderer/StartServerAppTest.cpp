#include "renderer/StartServerApp.h"

#include <glm/gtc/epsilon.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "renderer/GetFromS3.h"
#include "engine/render/PrimitiveObject.h"
#include "renderer/RendererLayers.h"
#include "renderer/SceneLookup.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::StartServerApp;

bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class StartServerAppTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneRegistry::Add("frame", [this](engine::Scene&) {
            engine::SceneObject* container = engine::SceneObject::Create("ScreenContainer");
            container->transform().SetPosition({0.0f, 0.0f, -3.0f});
            driver_ = engine::SceneObject::Create("Driver")->AddComponent<StartServerApp>();
            // Only its geometry is tried here: it does not start.
            driver_->SetEnabled(false);
            driver_->frameColor = {0.33f, 0.33f, 0.33f, 1.0f};
            driver_->videoScreenFront = engine::SceneObject::Create("Front", &container->transform());
            driver_->ScreenBack = engine::SceneObject::Create("Back", &container->transform());
            driver_->screenShadow = engine::SceneObject::Create("ShadowCast", &container->transform());
        });
        engine::SceneManager::LoadScene("frame");
        testing_support::StepFrames(1);
    }

    StartServerApp* driver_ = nullptr;
};

TEST_F(StartServerAppTest, AFullHdVideoGetsASixPointFourByThreePointSixScreenWithATenthThickFrame) {
    driver_->GenerateFrame(1920.0f, 1080.0f);
    const engine::Transform& front = driver_->videoScreenFront->transform();
    EXPECT_TRUE(Near(front.localScale(), {6.4f, 3.6f, 1.0f}));
    EXPECT_TRUE(Near(front.localPosition(), {0.0f, 2.15f, 0.0f}));
    EXPECT_TRUE(Near(front.localEulerAngles(), {0.0f, 180.0f, 0.0f}));
    const engine::Transform& back = driver_->ScreenBack->transform();
    EXPECT_TRUE(Near(back.localPosition(), {0.0f, 2.15f, -0.001f}));
    EXPECT_TRUE(Near(back.localEulerAngles(), {0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(back.localScale(), front.localScale()));
    const engine::Transform& shadow = driver_->screenShadow->transform();
    EXPECT_TRUE(Near(shadow.localPosition(), {0.0f, 2.15f, -0.001f}));
    EXPECT_TRUE(Near(shadow.localEulerAngles(), {0.0f, 180.0f, 0.0f}));

    struct Bar {
        const char* name;
        glm::vec3 scale;
        glm::vec3 position;
    };
    // Each bar covers one corner: together they close the frame without overlapping.
    for (const Bar& bar : {Bar{"FrameRight", {0.1f, 3.7f, 0.001f}, {-3.25f, 2.1f, 0.0f}},
                           Bar{"FrameDown", {-6.5f, 0.1f, 0.001f}, {0.05f, 0.3f, 0.0f}},
                           Bar{"FrameLeft", {0.1f, 3.7f, 0.001f}, {3.25f, 2.2f, 0.0f}},
                           Bar{"FrameUp", {-6.5f, 0.1f, 0.001f}, {-0.05f, 4.0f, 0.0f}}}) {
        engine::SceneObject* object = quorrix::SceneLookup::Find(bar.name);
        ASSERT_NE(object, nullptr) << bar.name;
        EXPECT_EQ(object->transform().parent()->sceneObject().name(), "ScreenContainer");
        EXPECT_TRUE(Near(object->transform().localScale(), bar.scale)) << bar.name;
        EXPECT_TRUE(Near(object->transform().localPosition(), bar.position)) << bar.name;
        EXPECT_EQ(object->layer(), quorrix::RendererLayers::kVideo);
        EXPECT_EQ(object->GetComponent<engine::MeshRenderer>()->material().color, driver_->frameColor);
    }
}

TEST(GetFromS3Progress, IsTheShareOfTheVideoShown) {
    struct Case {
        std::int64_t frame;
        std::uint64_t count;
        double t;
    };
    for (const Case& c : {Case{150, 300, 0.5}, Case{150, 350, 150.0 / 350.0}, Case{0, 300, 0.0}, Case{-1, 300, 0.0},
                          Case{299, 300, 299.0 / 300.0}, Case{5, 0, 0.0}, Case{400, 300, 1.0}, Case{7, 50, 0.14}})
        EXPECT_DOUBLE_EQ(quorrix::GetFromS3::Progress(c.frame, c.count), c.t) << c.frame << "/" << c.count;
}

}  // namespace
