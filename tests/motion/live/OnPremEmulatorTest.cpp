/*
 * Checks the conversion between a posed skeleton and the flat pose vector that the live player
 * plays. ResolveBones gives an ordered list of bones, SampleVector writes their pose as numbers,
 * ApplyResults puts such numbers back on a rig, and a sampling run stores one vector after another
 * while an animation plays. The tests go from a pose set by hand, through a clip's pose and back,
 * to a timed run.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/import/AssetLoader.h"
#include "motion/live/OnPremEmulator.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/RuntimeRigImporter.h"
#include "motion/retarget/SkeletonDescription.h"
#include "tests/motion/live/LivePlayerFixture.h"

namespace {

using quorrix::OnPremEmulator;
using testing_support::StepFrames;

class OnPremEmulatorTest : public live_test::LivePlayerTest {
protected:
    engine::SceneObject* GenericRig(const std::string& name) {
        const auto description = testing_support::Expected(
            quorrix::SkeletonDescription::Load(quorrix::SkeletonDescription::FileFor(quorrix::RigType::Gen3)));
        return testing_support::Expected(quorrix::HumanoidRigBuilder::Build(name, description));
    }
};

TEST_F(OnPremEmulatorTest, ARigAtRestWithIdentityJointsGivesTheRootFirstWrittenRightHanded) {
    engine::SceneObject* rest = GenericRig("Rest");
    const auto bones = OnPremEmulator::ResolveBones(rest->transform(), quorrix::HumanoidRigData::Gen3Skeleton(), "", true);
    // A bone the rig lacks is a null entry, so entries are checked before use. With identity
    // rotations the root's position is what stands out in the vector.
    for (engine::Transform* bone : bones)
        if (bone) bone->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(bones.front(), nullptr);
    bones.front()->SetLocalPosition({1.0f, 0.0f, 0.0f});
    const quorrix::PoseVector vector = OnPremEmulator::SampleVector(bones);
    ASSERT_EQ(vector.size(), quorrix::kPoseVectorSize);
    // The root's position takes three numbers, then its rotation four with w first. Right-handed
    // writing mirrors x, so 1 becomes -1; a zero that turns into -0 still compares equal.
    const std::vector<float> start(vector.begin(), vector.begin() + 7);
    EXPECT_EQ(start, (std::vector<float>{-1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(OnPremEmulatorTest, AVectorAppliedToItsRigPutsEveryJointBackAndAMissingBoneShortensIt) {
    const std::string clipFile = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/01_01_cmu.fbx";
    engine::AssetLoader loader;
    const engine::ModelImporterOptions options = quorrix::RuntimeRigImporter::SkeletonImportOptions();
    engine::SceneObject* scan = testing_support::Expected(loader.LoadFromFile(clipFile, "", &options));
    const engine::AnimationClip& clip = *scan->GetComponent<engine::Animation>()->states().front()->clip();
    auto* emulator = engine::SceneObject::Create("Emulator")->AddComponent<OnPremEmulator>();
    const auto bones = OnPremEmulator::ResolveBones(scan->transform(), emulator->rig, "", true);

    clip.SampleAnimation(scan->transform(), 2.0f);
    const quorrix::PoseVector sampled = OnPremEmulator::SampleVector(bones);
    ASSERT_EQ(sampled.size(), quorrix::kPoseVectorSize);
    std::vector<glm::quat> expected;
    for (engine::Transform* bone : bones)
        if (bone) expected.push_back(bone->localRotation());
    // The rig is moved on to the pose at 9 s, so the joints can match the pose at 2 s again only
    // if ApplyResults sets them.
    clip.SampleAnimation(scan->transform(), 9.0f);
    emulator->ApplyResults(&scan->transform(), false, sampled);
    std::size_t k = 0;
    for (engine::Transform* bone : bones) {
        if (!bone) continue;
        // There is no expected rotation for a missing bone, so k moves on only past bones that
        // exist.
        EXPECT_LT(glm::angle(bone->localRotation() * glm::inverse(expected[k++])), 1e-3f) << bone->sceneObject().name();
    }

    // The live player plays such a vector, and ignores one that lost a bone.
    rig.player->SampleFromValues(sampled);
    const float shown = ShownTurn();
    std::vector<engine::Transform*> fewer = bones;
    // A missing bone takes its four rotation numbers out of the vector. The player must ignore a
    // vector of that length and keep the turn it showed, hence the exact comparison at the end.
    fewer[5] = nullptr;
    const quorrix::PoseVector shorter = OnPremEmulator::SampleVector(fewer);
    EXPECT_EQ(shorter.size(), quorrix::kPoseVectorSize - 4);
    rig.player->SampleFromValues(shorter);
    EXPECT_EQ(ShownTurn(), shown);
}

TEST_F(OnPremEmulatorTest, ASamplingRunWaitsThenStoresOneVectorPerStepWhileItsSourcePlays) {
    engine::SceneObject* source = GenericRig("Source");
    auto* player = source->AddComponent<engine::Animation>();
    // Disabled at first, so that the later checks can see the run switch it on and then off again.
    player->SetEnabled(false);
    engine::SceneObject* mirror = GenericRig("Mirror");
    auto* emulator = engine::SceneObject::Create("Emulator")->AddComponent<OnPremEmulator>();
    emulator->source = player;
    emulator->target = &mirror->transform();
    emulator->targetSkeleton = rig.player->PlaybackSkeleton();
    emulator->data = std::make_shared<quorrix::OnPremDummyData>();
    // A leftover entry of one number: the size check at the end fails if the run does not clear
    // it.
    emulator->data->AddEntry({1.0f});
    emulator->frameRate = 30.0f;
    emulator->duration = 2.0f;
    StepFrames(1);  // its start begins a run
    // 200 steps of 0.0101 s make 2.02 s, just past the wait, so the source has begun to play.
    StepFrames(200, 0.0101);  // the 2 s wait
    EXPECT_TRUE(player->enabled());
    // Four more seconds outlast the 2 s run, which at 30 vectors a second stores about 60, give or
    // take one at the ends.
    StepFrames(400, 0.01);
    EXPECT_FALSE(player->enabled());
    EXPECT_TRUE(Logged("Finished"));
    EXPECT_NEAR(static_cast<double>(emulator->data->results.size()), 60.0, 1.0);
    for (const auto& entry : emulator->data->results) EXPECT_EQ(entry.values.size(), quorrix::kPoseVectorSize);
}

}  // namespace
