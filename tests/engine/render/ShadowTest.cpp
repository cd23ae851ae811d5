#include <glm/geometric.hpp>

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderTest.h"

namespace {

using namespace engine;
using namespace render_test;

constexpr float kAmbient = 0.2f;

class ShadowTest : public RenderTest {
protected:
    // A white floor seen from above, a box standing on it, and a sun at 45 degrees travelling towards +x, so
    // the box's shadow falls on the floor to its right.
    void SetUp() override {
        RenderTest::SetUp();
        RenderSettings::Current().ambientLight = glm::vec3(kAmbient);
        camera_ = MakeCamera("camera", {0, 6, -0.01f}, {0, 0, 0});
        // As the scenes have it: nothing lies under the floor, so it receives shadows but casts none.
        MakeShape("floor", PrimitiveType::Plane, {0, 0, 0}, {1, 1, 1, 1}, false)
            ->GetComponent<MeshRenderer>()
            ->castShadows = false;
        box_ = MakeShape("box", PrimitiveType::Cube, {0, 0.5f, 0}, {1, 1, 1, 1}, false);
        SceneObject* sun = SceneObject::Create("sun");
        sun->transform().SetRotation(LookRotation(kTravel));
        sun_ = sun->AddComponent<Light>();
    }

    int FloorBrightness(const Image& image, glm::vec3 point) const {
        const glm::u8vec4 p = PixelAt(image, camera_->WorldToScreenPoint(point));
        return (p.r + p.g + p.b) / 3;
    }

    static inline const glm::vec3 kTravel = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));
    static constexpr glm::vec3 kShaded{1.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 kBeside{-1.2f, 0.0f, 0.0f};
    Camera* camera_ = nullptr;
    SceneObject* box_ = nullptr;
    Light* sun_ = nullptr;
};

TEST_F(ShadowTest, TheFloorBehindABoxDarkensByTheLightsShadowStrength) {
    const float lambert = glm::dot(glm::vec3(0, 1, 0), -kTravel);
    struct Case {
        float strength;
        float expectedShaded;  // 0 to 1 of white
    };
    for (const Case& c : {Case{0.0f, kAmbient + lambert}, Case{0.5f, kAmbient + 0.5f * lambert},
                          Case{1.0f, kAmbient}}) {
        sun_->shadowStrength = c.strength;
        const Image image = RenderScreen();
        const int beside = FloorBrightness(image, kBeside);
        const int shaded = FloorBrightness(image, kShaded);
        EXPECT_NEAR(beside, 255.0f * (kAmbient + lambert), 4) << "strength " << c.strength;
        EXPECT_NEAR(shaded, 255.0f * c.expectedShaded, 6) << "strength " << c.strength;
    }
}

TEST_F(ShadowTest, ShadowsFollowTheCasterAndOnlyTheFirstDirectionalLightCastsThem) {
    sun_->shadowStrength = 1.0f;
    box_->transform().SetPosition({0, 0.5f, 1.5f});
    Image image = RenderScreen();
    // Moved away, the box leaves the old place lit and shades the floor beside its new place.
    EXPECT_GT(FloorBrightness(image, kShaded), 200);
    EXPECT_LT(FloorBrightness(image, kShaded + glm::vec3(0, 0, 1.5f)), 70);

    // A weaker second sun straight above, asking for shadows too: only the first sun's light is taken away.
    SceneObject* second = SceneObject::Create("second sun");
    second->transform().SetRotation(LookRotation({0, -1, 0.001f}));
    Light* secondLight = second->AddComponent<Light>();
    secondLight->intensity = 0.3f;
    secondLight->shadowStrength = 1.0f;
    image = RenderScreen();
    EXPECT_NEAR(FloorBrightness(image, kShaded + glm::vec3(0, 0, 1.5f)), 255.0f * (kAmbient + 0.3f), 6);
}

TEST_F(ShadowTest, ACasterHiddenFromTheCameraStillShadesTheFloorItShows) {
    sun_->shadowStrength = 1.0f;
    box_->SetLayer(3);
    camera_->cullingMask = ~(1u << 3);
    const Image image = RenderScreen();
    // The box is not drawn: where its lit top would show, the floor under it shows in its shadow.
    EXPECT_NEAR(FloorBrightness(image, {0, 0, 0.2f}), 255.0f * kAmbient, 6);
    EXPECT_NEAR(FloorBrightness(image, kShaded), 255.0f * kAmbient, 6);
    box_->GetComponent<MeshRenderer>()->castShadows = false;
    EXPECT_GT(FloorBrightness(RenderScreen(), kShaded), 200);
}

TEST_F(ShadowTest, AFloorCameraAndACharacterCameraShareTheFramesShadow) {
    sun_->shadowStrength = 1.0f;
    box_->SetLayer(3);
    // The floor first, then the box over it with only the depth cleared, as the renderer's ground pass does.
    camera_->cullingMask = ~(1u << 3);
    camera_->depth = -1.0f;
    Camera* boxes = MakeCamera("box camera", {0, 6, -0.01f}, {0, 0, 0});
    boxes->cullingMask = 1u << 3;
    boxes->clearFlags = CameraClearFlags::Depth;
    const float lit = 255.0f * (kAmbient + glm::dot(glm::vec3(0, 1, 0), -kTravel));
    // Moved between frames, the box's shadow follows it: each frame casts anew.
    for (const float z : {0.0f, 1.5f}) {
        box_->transform().SetPosition({0, 0.5f, z});
        const Image image = RenderScreen();
        EXPECT_NEAR(FloorBrightness(image, kShaded + glm::vec3(0, 0, z)), 255.0f * kAmbient, 6) << "box at " << z;
        EXPECT_NEAR(FloorBrightness(image, kShaded + glm::vec3(0, 0, 1.5f - z)), lit, 4) << "box at " << z;
    }
}

}  // namespace
