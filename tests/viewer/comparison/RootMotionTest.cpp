/*
 * Tests ExtractRootMotion, which moves the travel of the hips in a clip over to the root. The
 * first test extracts on one rig, plays the result on a second one built the same way and compares
 * the world position of the hips with and without applied root motion. The second passes a clip
 * that has a root curve already and expects its curves back as they were.
 */
#include "viewer/comparison/RootMotion.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/viewer/comparison/CompareRig.h"
#include "tests/support/EngineTest.h"

namespace {

using compare_test::AnimatedRig;
using compare_test::Frames;
using compare_test::HipsClip;
using quorrix::VisualiationTool::ExtractRootMotion;

class RootMotionTest : public testing_support::EngineTest {};

// A skeleton turned and scaled under its root, as exported models often are.
engine::Animator& TurnedRig(std::shared_ptr<engine::AnimationClip> clip) {
    engine::Animator& rig = AnimatedRig("Rig", std::move(clip));
    rig.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    rig.transform().SetLocalScale(glm::vec3(0.5f));
    return rig;
}

TEST_F(RootMotionTest, TheHipsTravelMovesTheRootAndTheHipsKeepTheirHeightAboveTheirSpot) {
    const auto walk = HipsClip("walk", 1.0f, {0, 1, 0}, {4, 3, 0});
    for (bool rootMotion : {true, false}) {
        // This rig needs no clip: it only lends its rest pose to the extraction and is destroyed
        // before the player is built.
        engine::Animator& rig = TurnedRig(nullptr);
        engine::Transform& hips = *rig.transform().Find("Hips");
        const glm::vec3 restHips = hips.position();
        const auto extracted = ExtractRootMotion(*walk, rig.transform(), hips);
        engine::SceneObject::Destroy(rig.sceneObject());

        engine::Animator& player = TurnedRig(extracted);
        player.applyRootMotion = rootMotion;
        // 61 steps of 1/60 s cover the clip's one second up to its last key.
        Frames(61);
        engine::Transform& playedHips = *player.transform().Find("Hips");
        // The clip's own end in world terms: the hips 4 along the rig's x (turned and halved) and 2 higher.
        const glm::vec3 travel = player.transform().rotation() * glm::vec3(2.0f, 0.0f, 0.0f);
        // At scale 0.5 the hips rest at height 0.5 and the climb from 1 to 3 counts as 1, so they
        // end at 1.5 either way. The travel of 4 becomes 2 and, turned by 90 degrees, points along
        // -z: (0, 1.5, -2) with root motion, (0, 1.5, 0) without.
        const glm::vec3 expected = restHips + glm::vec3(0.0f, 1.0f, 0.0f) + (rootMotion ? travel : glm::vec3(0.0f));
        EXPECT_NEAR(glm::distance(playedHips.position(), expected), 0.0f, 0.05f) << rootMotion;
        engine::SceneObject::Destroy(player.sceneObject());
        Frames(1);
    }
}

TEST_F(RootMotionTest, AClipThatAlreadyMovesTheRootComesBackUnchanged) {
    auto clip = HipsClip("walk", 1.0f, {0, 1, 0}, {4, 1, 0});
    engine::NodeCurves root;
    // No path is set, so this curve belongs to the root itself.
    root.position = {{0.0f, {0, 0, 0}}, {1.0f, {1, 0, 0}}};
    clip->curves.push_back(root);
    engine::Animator& rig = AnimatedRig("Rig", nullptr);
    const auto extracted = ExtractRootMotion(*clip, rig.transform(), *rig.transform().Find("Hips"));
    ASSERT_EQ(extracted->curves.size(), 2u);
    EXPECT_EQ(extracted->curves[0].position[1].value, glm::vec3(4, 1, 0));
    EXPECT_EQ(extracted->curves[1].position[1].value, glm::vec3(1, 0, 0));
}

}  // namespace
