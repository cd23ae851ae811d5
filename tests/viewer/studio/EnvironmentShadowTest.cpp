// The studio's presets darken the floor where a character's shadow falls, by the preset's strength.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveObject.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "motion/retarget/CharacterGenerator.h"
#include "tests/support/EngineTest.h"
#include "viewer/studio/EnvironmentManager.h"

namespace {

using namespace engine;

constexpr int kWidth = 240;
constexpr int kHeight = 240;

glm::quat Looking(glm::vec3 forward) {
    const glm::vec3 up = std::abs(glm::normalize(forward).y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(glm::normalize(forward), up);
}

class EnvironmentShadowTest : public testing_support::EngineTest {
protected:
    static void SetUpTestSuite() { display_ = Display::Open({kWidth, kHeight, "shadows", true}); }
    static void TearDownTestSuite() { display_.reset(); }

    // A character standing at the origin on a grey floor, seen from above; the sun travels down and towards
    // +z, so the character's shadow falls on the floor at +z and none at -z.
    void SetUp() override {
        EngineTest::SetUp();
        RenderSettings::Current().ambientLight = glm::vec3(0.25f);
        SceneObject* eye = SceneObject::Create("camera");
        eye->transform().SetPosition({0, 7, 0});
        eye->transform().SetRotation(Looking({0, -1, 0.0001f}));
        camera_ = eye->AddComponent<Camera>();
        camera_->clearFlags = CameraClearFlags::SolidColor;
        SceneObject& floor = PrimitiveObject::Create(PrimitiveType::Plane, "Floor", glm::vec4(1.0f));
        floor.GetComponent<MeshRenderer>()->castShadows = false;
        quorrix::CharacterParameters character;
        character.name = "Walker";
        quorrix::CharacterGenerator::Build(character);
        SceneObject* sun = SceneObject::Create("Directional Light");
        sun->transform().SetRotation(Looking({0, -1, 1}));
        environment_ = SceneObject::Create("EnvironmentManager")->AddComponent<quorrix::EnvironmentManager>();
        environment_->ground = floor.GetComponent<MeshRenderer>();
        environment_->directionalLight = sun->AddComponent<Light>();
        const auto ground = std::make_shared<Material>(glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
        environment_->gen2Preset.groundMaterial = ground;
        environment_->gen2Preset.directionalShadowIntensity = 0.4f;
        environment_->gen3Preset.groundMaterial = ground;
        environment_->gen3Preset.directionalShadowIntensity = 0.9f;
    }

    // The darkest floor pixel on the line x = 0 between z0 and z1.
    int DarkestFloor(const Image& image, float z0, float z1) const {
        int darkest = 255;
        for (float z = z0; z <= z1; z += 0.05f) {
            const glm::vec3 p = camera_->WorldToScreenPoint({0, 0, z});
            const glm::u8vec4 c = image.GetPixel(std::clamp(static_cast<int>(p.x), 0, kWidth - 1),
                                                 std::clamp(kHeight - 1 - static_cast<int>(p.y), 0, kHeight - 1));
            darkest = std::min(darkest, (c.r + c.g + c.b) / 3);
        }
        return darkest;
    }

    static Image Render() {
        Renderer::RenderFrame();
        return display_->ReadScreen();
    }

    static inline std::unique_ptr<Display> display_;
    Camera* camera_ = nullptr;
    quorrix::EnvironmentManager* environment_ = nullptr;
};

TEST_F(EnvironmentShadowTest, TheFloorBehindACharacterIsDarkerAndDarkerStillWithAStrongerPreset) {
    environment_->SetGen2Preset();
    Image image = Render();
    // The torso's shadow lies about a metre behind the feet; in front of them the floor is lit.
    const int lit = DarkestFloor(image, -1.6f, -0.6f);
    const int weak = DarkestFloor(image, 0.6f, 1.3f);
    environment_->SetGen3Preset();
    image = Render();
    const int strong = DarkestFloor(image, 0.6f, 1.3f);
    EXPECT_EQ(DarkestFloor(image, -1.6f, -0.6f), lit);
    EXPECT_LT(weak, lit - 20) << "lit " << lit << ", weak shadow " << weak;
    EXPECT_LT(strong, weak - 20) << "weak shadow " << weak << ", strong shadow " << strong;
}

}  // namespace
