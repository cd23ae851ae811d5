/*
 * Checks how a skeleton turns its bones from reader keys or from a flat pose vector. Its holder
 * object stays inactive in most tests, which call SetupBonesToReader and UpdateBonesAt, or
 * UpdateFromOnPrem, by hand. The stepping tests call Follow first, which activates the holder so
 * that the skeleton subscribes to the reader, and then start a read and let frames pass. Every
 * generated take turns by one degree per frame, so an angle stands for a frame number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneObject.h"
#include "motion/ai/AIOutputReader.h"
#include "motion/ai/AIOutputTake.h"
#include "motion/ai/AISkeleton.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/SkeletonDescription.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"

namespace {

using quorrix::AISkeleton;
using quorrix::RigType;
using testing_support::StepFrames;

// A take whose every key of `keys` turns about y by the frame number in degrees, and whose root moves along x.
std::string TurningTake(const std::vector<std::string>& keys, int frames) {
    quorrix::AIOutputTake take;
    take.keys.push_back({"root_t", {}});
    for (int f = 0; f < frames; ++f) take.keys[0].frames.push_back({0.1f * static_cast<float>(f), 1.0f, 0.0f});
    for (const std::string& key : keys) {
        // Blank names are skipped, so a key table that contains one can be passed in whole.
        if (key.empty()) continue;
        quorrix::AIOutputTake::Key turning{key, {}};
        for (int f = 0; f < frames; ++f) {
            const glm::quat q = glm::angleAxis(glm::radians(static_cast<float>(f)), glm::vec3(0.0f, 1.0f, 0.0f));
            turning.frames.push_back({q.w, q.x, q.y, q.z});
        }
        take.keys.push_back(std::move(turning));
    }
    return take.ToText();
}

// The turn away from `rest`, in degrees. With the identity as `rest` it is the bone's whole local
// rotation.
float TurnDegrees(const engine::Transform& bone, const glm::quat& rest) {
    return glm::degrees(glm::angle(glm::inverse(rest) * bone.localRotation()));
}

class AISkeletonTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reader = engine::SceneObject::Create("Reader")->AddComponent<quorrix::AIOutputReader>();
        engine::SceneObject* holder = engine::SceneObject::Create("Skeleton");
        // Deactivated before the component is added, so its start step cannot run until the fields
        // below are set and a test calls Follow.
        holder->SetActive(false);
        const auto description = testing_support::Expected(
            quorrix::SkeletonDescription::Load(quorrix::SkeletonDescription::FileFor(RigType::Gen3)));
        rig = testing_support::Expected(quorrix::HumanoidRigBuilder::Build("Rig", description, &holder->transform()));
        skeleton = holder->AddComponent<AISkeleton>();
        skeleton->rigData = quorrix::HumanoidRigData::Gen3Skeleton();
        skeleton->reader = reader;
        skeleton->root = &rig->transform();
        skeleton->hips = rig->transform().FindDeep("Hips");
        // Taken before anything poses the rig; the additive test compares against it.
        hipsRest = skeleton->hips->localRotation();
    }
    // Has to come before the reader's Startup: a read that finishes before the skeleton has
    // subscribed would go unnoticed. The frame rate is set while the skeleton is still inactive.
    void Follow(float frameRate) {
        skeleton->frameRate = frameRate;
        skeleton->sceneObject().SetActive(true);
        StepFrames(1);  // its start step subscribes to the reader
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& line : logLines) n += line.find(text) != std::string::npos;
        return n;
    }

    quorrix::AIOutputReader* reader = nullptr;
    engine::SceneObject* rig = nullptr;
    AISkeleton* skeleton = nullptr;
    glm::quat hipsRest{1.0f, 0.0f, 0.0f, 0.0f};
};

TEST_F(AISkeletonTest, TheKeyTablesNameEachGenerationsKeys) {
    EXPECT_TRUE(AISkeleton::GetNames(RigType::Legacy).empty());
    EXPECT_TRUE(AISkeleton::GetNames(RigType::Gen2).empty());
    const auto gen31 = AISkeleton::GetNames(RigType::Gen3x1);
    // One name per bone, in the order of Bones(), so an index into one table also fits the other.
    ASSERT_EQ(gen31.size(), 26u);
    EXPECT_EQ(gen31[0], "root_r");
    EXPECT_EQ(gen31[1], "SpineDummy_r");
    EXPECT_EQ(AISkeleton::GetNames(RigType::Gen3)[25], "lfoot_r");
    EXPECT_EQ(quorrix::HumanoidRigData::Gen3Skeleton().BoneNames().size(), quorrix::HumanoidRigData::kBoneCount);
}

TEST_F(AISkeletonTest, AGen3TextWithEveryKeyEnablesEveryBoneButTheFirstSpineBone) {
    reader->type = RigType::Gen3;
    reader->Startup(TurningTake(AISkeleton::gen30Keys(), 3));
    skeleton->SetupBonesToReader();
    ASSERT_EQ(skeleton->Bones().size(), 26u);
    int enabled = 0;
    for (const auto& bone : skeleton->Bones()) enabled += bone.enabled;
    EXPECT_EQ(enabled, 25);
    // The first spine bone keeps its place in the list without data, so the indices of the bones
    // after it do not shift.
    EXPECT_EQ(skeleton->Bones()[1].boneInfo, nullptr);
    EXPECT_EQ(skeleton->Bones()[0].name, "Hips");
}

TEST_F(AISkeletonTest, AGen2ReaderBindsNothing) {
    reader->type = RigType::Gen2;
    reader->Startup(TurningTake(AISkeleton::gen30Keys(), 3));
    // Gen2 has an empty key table, so nothing is bound although the text holds a full set of keys.
    skeleton->SetupBonesToReader();
    EXPECT_TRUE(skeleton->Bones().empty());
}

TEST_F(AISkeletonTest, AFrameTurnsTheBoundBonesAndAKeyPastItsEndLeavesItsBoneAtRest) {
    reader->type = RigType::Gen3;
    // "head_r" has two frames, the others five.
    std::string text = TurningTake({"root_r", "lfemur_r"}, 5);
    // Removes the closing brace so that one more key, with fewer frames than the others, can be
    // added to the text.
    text.pop_back();
    reader->Startup(text + ", \"head_r\": [[1, 0, 0, 0], [0, 0, 1, 0]]}");
    skeleton->SetupBonesToReader();
    engine::Transform* head = rig->transform().FindDeep("Head");
    const glm::quat headRest = head->localRotation();
    // Frame 4 exists for the hips but not for the head, whose key ends at frame 1. The head must
    // neither keep its last value nor read past the end of its list.
    skeleton->UpdateBonesAt(4);
    EXPECT_NEAR(TurnDegrees(*skeleton->hips, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 4.0f, 1e-3f);
    EXPECT_NEAR(TurnDegrees(*head, headRest), 0.0f, 1e-3f);
    // Going back to a frame the head does have turns it again: (0, 0, 1, 0) is half a turn about
    // y.
    skeleton->UpdateBonesAt(1);
    EXPECT_NEAR(glm::degrees(glm::angle(head->localRotation())), 180.0f, 1e-3f);
}

TEST_F(AISkeletonTest, WithAdditiveInputAnIdentityValueLeavesTheRestPose) {
    reader->type = RigType::Gen3;
    reader->Startup(TurningTake({"root_r"}, 1));
    // Frame 0 is a turn of zero degrees. In additive mode it is applied on top of the rest
    // rotation; otherwise it would replace it and the hips would lose their rest pose.
    skeleton->inputIsAdditive = true;
    skeleton->SetupBonesToReader();
    skeleton->UpdateBonesAt(0);
    EXPECT_NEAR(TurnDegrees(*skeleton->hips, hipsRest), 0.0f, 1e-2f);
}

TEST_F(AISkeletonTest, RootMotionMovesAlongTheSkeletonsOwnAxes) {
    skeleton->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // The position the last update is taken to have had. The next one moves by the difference,
    // here (0, 0.5, 2), and not by the full (1, 0.5, 2).
    skeleton->rootPos = {1.0f, 0.0f, 0.0f};
    const glm::vec3 start = skeleton->transform().position();
    skeleton->UpdateRootMotionAt({1.0f, 0.5f, 2.0f});
    const glm::vec3 moved = skeleton->transform().position() - start;
    // With a turn of 90 degrees about y, forward is no longer world z, so movement along the world
    // axes would fail here.
    const glm::vec3 expected = skeleton->transform().forward() * 2.0f + skeleton->transform().up() * 0.5f;
    EXPECT_NEAR(glm::length(moved - expected), 0.0f, 1e-5f);
    EXPECT_EQ(skeleton->rootPos, glm::vec3(1.0f, 0.5f, 2.0f));
}

TEST_F(AISkeletonTest, ARightHandedPoseVectorFlipsXOfTheRootAndYZOfEachRotation) {
    // 95 numbers are 3 for the root position and 4 for each of 23 joints.
    std::vector<float> vector(95, 0.0f);
    // The root position comes first, followed by the first joint's rotation as w, x, y, z. The
    // other joints stay all zero and are not checked for their rotation.
    const float root[] = {1.0f, 2.0f, 3.0f, 1.0f, 0.1f, 0.2f, 0.3f};
    std::copy(std::begin(root), std::end(root), vector.begin());
    skeleton->UpdateFromOnPrem(vector, true, true);
    ASSERT_EQ(skeleton->Bones().size(), 23u);  // every joint of the pose vector is in the rig
    const engine::Transform& first = *skeleton->Bones()[0].boneTransform;
    EXPECT_EQ(first.sceneObject().name(), "Hips");
    EXPECT_EQ(first.localPosition(), glm::vec3(-1.0f, 2.0f, 3.0f));
    // The input is not of unit length, so the expected value is normalized here and the bone's
    // rotation has to be as well.
    const glm::quat expected = glm::normalize(glm::quat(1.0f, 0.1f, -0.2f, -0.3f));
    EXPECT_NEAR(std::abs(glm::dot(first.localRotation(), expected)), 1.0f, 1e-5f);
    EXPECT_EQ(skeleton->Bones()[1].boneTransform->sceneObject().name(), "LHipJoint");
}

TEST_F(AISkeletonTest, AShortPoseVectorTurnsOnlyTheBonesItHasFullGroupsFor) {
    // Ten numbers less the three of the root leave seven: one full group, half a turn about y for
    // the hips, and three numbers that are not enough for the left hip.
    std::vector<float> vector = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};  // one group and a half
    engine::Transform* leftHip = rig->transform().FindDeep("LHipJoint");
    const glm::quat leftHipRest = leftHip->localRotation();
    skeleton->UpdateFromOnPrem(vector, false, false);
    EXPECT_NEAR(glm::degrees(glm::angle(skeleton->hips->localRotation())), 180.0f, 1e-3f);
    EXPECT_EQ(leftHip->localRotation(), leftHipRest);
}

TEST_F(AISkeletonTest, ItsOwnSteppingWaitsOneFrameDelayPerFrameAndLoops) {
    reader->type = RigType::Gen3;
    Follow(24.0f);
    reader->Startup(TurningTake({"root_r"}, 2));
    // The completed read shows frame 0 at once, before a rendered frame has passed.
    EXPECT_NEAR(TurnDegrees(*skeleton->hips, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
    StepFrames(2);  // 1/30 s: less than 1/24 s
    EXPECT_NEAR(TurnDegrees(*skeleton->hips, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
    // The third frame brings the time to 0.05 s, past the delay of about 0.042 s, so the take
    // moves on to frame 1.
    StepFrames(1);
    EXPECT_NEAR(TurnDegrees(*skeleton->hips, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 1.0f, 1e-3f);
    // Another delay passes, and as the take has two frames it returns to frame 0, with no extra
    // pause at the end.
    StepFrames(3);
    EXPECT_NEAR(TurnDegrees(*skeleton->hips, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
}

TEST_F(AISkeletonTest, AboveSixtyFramesASecondItAdvancesThreeFramesPerRenderedFrame) {
    reader->type = RigType::Gen3;
    Follow(90.0f);
    reader->Startup(TurningTake({"root_r"}, 20));
    // The message comes once with Startup and once with each of the three advances, which makes
    // four in the end. The hips show frames 3, 6 and 9.
    EXPECT_EQ(Count("Skipping a frame"), 1);
    for (int frame = 1; frame <= 3; ++frame) {
        StepFrames(1);
        EXPECT_NEAR(TurnDegrees(*skeleton->hips, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 3.0f * frame, 1e-3f);
    }
    EXPECT_EQ(Count("Skipping a frame"), 4);
}

TEST_F(AISkeletonTest, ItsOwnSteppingMovesByTheRootTranslation) {
    reader->type = RigType::Gen3;
    skeleton->useRootMotion = true;
    Follow(20.0f);
    reader->Startup(TurningTake({"root_r"}, 4));
    const glm::vec3 start = skeleton->transform().position();
    // Each step lasts 0.1 s, twice the frame delay of 0.05 s, and still advances one take frame
    // only. Two frames at 0.1 along x give 0.2, not 0.4.
    StepFrames(2, 0.1);
    EXPECT_NEAR(skeleton->transform().position().x - start.x, 0.2f, 1e-4f);
}

}  // namespace
