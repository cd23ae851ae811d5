/*
 * Loads a real character from a file, draws it before and after one arm is swung out, and compares
 * which pixels it covers. The arm is moved through its bone alone, so a change in the picture
 * shows that the skin follows the skeleton. Both pictures are taken with the same camera and light
 * into the same texture, and each is read back before the next frame overwrites it. Bone positions
 * are projected to the screen to know where the forearm should be.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/import/AssetLoader.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTest.h"
#include "tests/support/Expected.h"

namespace {

using namespace engine;
using namespace render_test;

class SkinnedFixtureTest : public RenderTest {};

constexpr int kShotWidth = 320;
constexpr int kShotHeight = 240;
// The backdrop has to be a colour that the character does not come near, since a pixel counts as
// character when it is not close to this one.
const glm::vec4 kBackdrop{1, 0, 1, 1};

bool Covered(const Image& image, int x, int y) { return !Near(image.GetPixel(x, y), kBackdrop, 30); }

// Asks the same question as Covered, but at the pixel where a world point is projected.
bool CoveredAt(const Image& image, const Camera& camera, glm::vec3 world) {
    return !Near(PixelAt(image, camera.WorldToScreenPoint(world)), kBackdrop, 30);
}

TEST_F(SkinnedFixtureTest, RaisedArmOfTheCharacterCoversOtherPixels) {
    AssetLoader loader;
    SceneObject* root =
        testing_support::Expected(loader.LoadFromFile(QUORRIX_FIXTURES_DIR "/quaternius/Male_Casual.fbx", "", nullptr));
    ASSERT_TRUE(root);
    ASSERT_FALSE(root->GetComponentsInChildren<SkinnedMeshRenderer>().empty());
    Transform* upperArm = root->transform().FindDeep("UpperArm.L");
    Transform* lowerArm = root->transform().FindDeep("LowerArm.L");
    Transform* palm = root->transform().FindDeep("Palm.L");
    Transform* shoulder = root->transform().FindDeep("Shoulder.L");
    // FindDeep goes by the bone names in the file; a missing one stops the test here, before the
    // pointers are used.
    ASSERT_TRUE(upperArm && lowerArm && palm && shoulder);

    // The character faces +Z: look at its front from a distance that shows it whole.
    Camera* camera = MakeCamera("camera", {0, 2.4f, 9}, {0, 2.4f, 0}, kBackdrop);
    camera->targetTexture = std::make_shared<RenderTexture>(kShotWidth, kShotHeight);
    SceneObject* sun = SceneObject::Create("sun");
    // The light travels towards -Z and downwards, onto the front that the camera sees.
    sun->transform().SetRotation(LookRotation({0.2f, -0.5f, -1}));
    sun->AddComponent<Light>();

    Renderer::RenderFrame();
    Image hanging = camera->targetTexture->ReadPixels();
    // Bone positions are live, so the middle of the forearm has to be noted before the arm is
    // turned.
    glm::vec3 forearmHanging = (lowerArm->position() + palm->position()) * 0.5f;

    // Swing the arm out sideways, nearly level.
    upperArm->SetRotation(glm::angleAxis(glm::radians(-80.0f), glm::vec3(0, 0, 1)) * upperArm->rotation());
    // Turning by -80 degrees about the world's Z axis takes an arm hanging along (0, -1) to about
    // (-0.98, -0.17), which is why the palm must end up at negative x.
    ASSERT_LT(palm->position().x, -1.5f) << "the arm points out to the character's left";
    Renderer::RenderFrame();
    Image raised = camera->targetTexture->ReadPixels();
    glm::vec3 forearmRaised = (lowerArm->position() + palm->position()) * 0.5f;

    // Each of the two forearm places is covered in one picture and free in the other. Checking
    // both ways rules out a body or backdrop that would satisfy one check by chance.
    EXPECT_TRUE(CoveredAt(hanging, *camera, forearmHanging));
    EXPECT_FALSE(CoveredAt(raised, *camera, forearmHanging)) << "the arm left its place";
    EXPECT_TRUE(CoveredAt(raised, *camera, forearmRaised)) << "and went where its bone points";
    EXPECT_FALSE(CoveredAt(hanging, *camera, forearmRaised));

    // Only the left arm's side of the picture changed; the body and the other arm stayed.
    float shoulderX = camera->WorldToScreenPoint(shoulder->position()).x;
    // The sign is taken from the projected points, so the product below is positive on the arm's
    // side whichever way the camera shows the character.
    float towardsArm = camera->WorldToScreenPoint(forearmRaised).x > shoulderX ? 1.0f : -1.0f;
    int changed = 0, changedElsewhere = 0, covered = 0;
    for (int y = 0; y < kShotHeight; ++y) {
        for (int x = 0; x < kShotWidth; ++x) {
            covered += Covered(hanging, x, y);
            // Only covered against uncovered is compared; a pixel whose shading changed but still
            // shows the character does not count.
            if (Covered(hanging, x, y) == Covered(raised, x, y)) continue;
            ++changed;
            // Two pixels of slack allow for the skin around the shoulder. With the shoulder at 170
            // and the arm to the right, a change at 167 gives -3 and counts, while one at 169
            // gives -1 and does not.
            if ((static_cast<float>(x) - shoulderX) * towardsArm < -2.0f) ++changedElsewhere;
        }
    }
    EXPECT_GT(covered, 2000) << "the character fills a good part of the picture";
    EXPECT_GT(changed, 300);
    EXPECT_EQ(changedElsewhere, 0);
}

}  // namespace
