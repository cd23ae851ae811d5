/*
 * Runs the retargeting path from end to end: an FBX scan is loaded and made the retargeter's
 * source, the character catalogue fills the models component, and once a default model is chosen
 * each stepped frame carries the scan's pose onto the characters. The tests stop the clip and set
 * its time themselves, then compare limb directions between scan and character, and in the longer
 * test toe heights too. The order of setup matters: the catalogue items and the source are in
 * place before the first frame step, and a second step follows the choice of model before any
 * character is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/Animation.h"
#include "engine/render/RendererComponent.h"
#include "motion/retarget/AssetLoaderExtended.h"
#include "motion/retarget/CharacterCatalogue.h"
#include "motion/retarget/ModelsInfo.h"
#include "motion/retarget/RuntimeRigImporter.h"
#include "tests/motion/retarget/RetargetScene.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"
#include "tests/support/ScanLimbs.h"

namespace {

using quorrix::RigType;
using testing_support::AngleDegrees;
using testing_support::StepFrames;
using testing_support::kScanLimbs;
using testing_support::LimbDirection;
using testing_support::ScanLimb;

// Turns frame numbers into clip seconds, so frame 600 is sampled at 5 s.
constexpr float kClipRate = 120.0f;


// World height of the lower of two toe joints. Both names have to exist under the root, because
// the joints found are dereferenced directly.
float LowestToe(const engine::Transform& root, const char* left, const char* right) {
    return std::min(root.FindDeep(left)->position().y, root.FindDeep(right)->position().y);
}

class EndToEndTest : public testing_support::EngineTest {};

TEST_F(EndToEndTest, CmuScanDrivesTheGen3DefaultEntry) {
    retarget_test::RetargetScene scene;
    quorrix::AssetLoaderExtended loader;
    const engine::ModelImporterOptions options = quorrix::RuntimeRigImporter::SkeletonImportOptions();
    engine::SceneObject* scan = testing_support::Expected(
        loader.LoadFromFile(std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/01_01_cmu.fbx", "", &options));
    ASSERT_NE(scan, nullptr);
    // Toe heights are read in world space, so the scale on the scan's root enters every foot
    // comparison below.
    scan->transform().SetLocalScale(glm::vec3(1.0f));
    scan->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    for (auto* renderer : scan->GetComponentsInChildren<engine::RendererComponent>(true)) renderer->SetEnabled(false);
    auto* animation = scan->GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);

    engine::SceneObject* characters = engine::SceneObject::Create("Characters");
    auto items = quorrix::CharacterCatalogue::Build(characters->transform(), quorrix::CharacterCatalogue::DefaultFile());
    ASSERT_TRUE(items) << items.error();
    auto* models = engine::SceneObject::Create("Models")->AddComponent<quorrix::ModelsInfo>();
    models->modelItems = std::move(*items);

    scene.retargeter->SetAnimationSource(*scan, RigType::Gen3);
    StepFrames(1);  // first frame: the catalogue finds the retargeter
    models->SetDefaultModel(RigType::Gen3);
    StepFrames(1);  // the swap's end-of-frame step

    const auto& entry = models->modelItems[quorrix::ModelsInfo::kDefaultGen3Model];
    // With two or more animators the run covers one source driving several characters at once. The
    // comparison that follows is by pointer and in order.
    ASSERT_GE(entry.modelAnimators.size(), 2u);
    std::vector<engine::SceneObject*> targets;
    for (const auto& animator : entry.modelAnimators) targets.push_back(&animator->sceneObject());
    ASSERT_EQ(scene.retargeter->DestinationHumanoidCharacters(), targets);

    // The scan stands on y = 0 like the characters; its toes are planted where they come within 5 cm (at the
    // character's scale) of the lowest they reach over the clip.
    engine::AnimationState* state = animation->states().front();
    // At speed zero the clip stays at the time written to it; otherwise stepping a frame would
    // also advance it.
    state->speed = 0.0f;
    // The cast rounds down, so the last frame never lies past the clip's end: 2.504 s gives 300
    // frames, sampled up to 2.5 s.
    const int frames = static_cast<int>(state->length() * kClipRate);
    float scanFloor = 1e9f;
    // The floor has to be known before any foot is judged, so this pass goes over the whole clip
    // first. It poses the scan by sampling alone, without stepping the engine.
    for (int frame = 0; frame <= frames; frame += 10) {
        state->time = static_cast<float>(frame) / kClipRate;
        animation->Sample();
        scanFloor = std::min(scanFloor, LowestToe(scan->transform(), "LeftToeBase", "RightToeBase"));
    }

    int footChecks = 0;
    float worstFoot = 0.0f;
    // A step of 30 is a multiple of the first pass's 10, so each time checked here was also
    // sampled for the floor.
    for (int frame = 0; frame <= frames; frame += 30) {
        state->time = static_cast<float>(frame) / kClipRate;
        StepFrames(1);
        // Limbs are compared at 0, 5 and 15 s only. These numbers must stay multiples of 30 or the
        // loop skips them, and a clip shorter than 15 s never reaches the last.
        const bool keyFrame = frame == 0 || frame == 600 || frame == 1800;
        for (engine::SceneObject* target : targets) {
            const quorrix::HumanoidInfo* h = scene.retargeter->HumanoidCacheEntry(*target);
            ASSERT_NE(h, nullptr);
            if (keyFrame) {
                float worst = 0.0f;
                float sum = 0.0f;
                for (const ScanLimb& limb : kScanLimbs) {
                    const float angle = AngleDegrees(LimbDirection(scan->transform(), limb.scanFrom, limb.scanTo),
                                                     LimbDirection(target->transform(), limb.characterFrom, limb.characterTo));
                    worst = std::max(worst, angle);
                    sum += angle;
                    EXPECT_LT(angle, 5.0f) << target->name() << " " << limb.characterFrom << " at frame " << frame;
                }
                std::fprintf(stderr, "frame %4d %-6s limb error mean %.2f worst %.2f degrees\n", frame,
                             target->name().c_str(), sum / std::size(kScanLimbs), worst);
            }
            const float scanToe = LowestToe(scan->transform(), "LeftToeBase", "RightToeBase");
            // The scan's toe clearance is scaled to the character before the 5 cm limit applies: a
            // clearance of 0.05 counts as planted at a ratio of 0.9 (0.045) but not at 1.2 (0.06).
            if ((scanToe - scanFloor) * h->MotionRatio() < 0.05f) {
                const float foot = LowestToe(target->transform(), "LeftToes", "RightToes");
                // The expected height is the scan's own toe height scaled, not zero: a scan toe at
                // 0.04 with a ratio of 0.9 asks for 0.036, give or take 0.05.
                EXPECT_NEAR(foot, scanToe * h->MotionRatio(), 0.05f) << target->name() << " at frame " << frame;
                worstFoot = std::max(worstFoot, std::abs(foot - scanToe * h->MotionRatio()));
                ++footChecks;
            }
        }
    }
    std::fprintf(stderr, "planted-foot checks %d, worst toe height difference %.3f m\n", footChecks, worstFoot);
    // Keeps the foot test from passing with hardly a planted foot found. Checks count per
    // character and frame, so with two characters five planted frames give 10 and fail, while six
    // give 12.
    EXPECT_GT(footChecks, 10);
}

}  // namespace

TEST_F(EndToEndTest, AScanWhoseArmatureIsNamedAfterAnotherTakeStillDrivesTheCharacters) {
    retarget_test::RetargetScene scene;
    quorrix::AssetLoaderExtended loader;
    const engine::ModelImporterOptions options = quorrix::RuntimeRigImporter::SkeletonImportOptions();
    engine::SceneObject* scan = testing_support::Expected(
        loader.LoadFromFile(std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx", "", &options));
    ASSERT_NE(scan, nullptr);
    // Pins what the test depends on: the scan's first child carries the take's name. With another
    // name there, the limb checks would no longer cover this case.
    ASSERT_EQ(scan->transform().GetChild(0)->sceneObject().name(), "49_08");
    scan->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    engine::AnimationState* state = scan->GetComponent<engine::Animation>()->states().front();
    state->speed = 0.0f;

    engine::SceneObject* characters = engine::SceneObject::Create("Characters");
    auto items = quorrix::CharacterCatalogue::Build(characters->transform(), quorrix::CharacterCatalogue::DefaultFile());
    ASSERT_TRUE(items);
    auto* models = engine::SceneObject::Create("Models")->AddComponent<quorrix::ModelsInfo>();
    models->modelItems = std::move(*items);
    scene.retargeter->SetAnimationSource(*scan, RigType::Gen3);
    StepFrames(1);
    models->SetDefaultModel(RigType::Gen3);
    StepFrames(1);

    // Only the entry's first character is measured here.
    engine::SceneObject& target =
        models->modelItems[quorrix::ModelsInfo::kDefaultGen3Model].modelAnimators.front()->sceneObject();
    // Stepping after each change of time lets the characters take up the new pose before the limbs
    // are compared.
    for (const float seconds : {1.0f, 3.0f}) {
        state->time = seconds;
        StepFrames(1);
        for (const ScanLimb& limb : kScanLimbs)
            EXPECT_LT(AngleDegrees(LimbDirection(scan->transform(), limb.scanFrom, limb.scanTo),
                                   LimbDirection(target.transform(), limb.characterFrom, limb.characterTo)),
                      5.0f)
                << limb.characterFrom << " at " << seconds << " s";
    }
}
