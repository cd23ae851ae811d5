#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"
#include "motion/retarget/ModelsInfo.h"
#include "motion/retarget/SkeletonDescription.h"
#include "tests/support/EngineTest.h"
#include "tests/viewer/studio/StudioSceneTest.h"

namespace {

using quorrix::LiveHumanoidReTargetingMultipleTargets;
using quorrix::RigType;
using testing_support::StepFrames;

// The studio scene as it comes up, before any host message, with the first catalogue entry on show.
class StudioHandPoseTest : public studio_test::StudioSceneTest {
protected:
    void SetUp() override {
        StudioSceneTest::SetUp();
        LoadStudio(2);
        if (HasFatalFailure()) return;
        retargeter_ = engine::FindObjectOfType<LiveHumanoidReTargetingMultipleTargets>();
        ASSERT_NE(retargeter_, nullptr);
        // Without a host nothing is chosen yet: the catalogue's first entry goes on show.
        const auto* models = engine::FindObjectOfType<quorrix::ModelsInfo>();
        ASSERT_TRUE(models && !models->modelItems.empty());
        std::vector<engine::SceneObject*> characters;
        for (const auto& animator : models->modelItems.front().modelAnimators) characters.push_back(&animator->sceneObject());
        retargeter_->SetTargetCharacters(characters);
    }

    // A Gen3 scan skeleton with no clip at all, so nothing but the hand rig moves its fingers.
    static engine::SceneObject* ScanWithoutFingerKeys() {
        const auto gen3 = quorrix::SkeletonDescription::Load(quorrix::SkeletonDescription::FileFor(RigType::Gen3));
        EXPECT_TRUE(gen3);
        engine::SceneObject* scan = engine::SceneObject::Create("Scan");
        if (gen3) gen3->Build(scan->transform());
        return scan;
    }

    // The left index finger's local rotation on the first character on show, once `scan` drives it.
    glm::quat IndexFingerWith(engine::SceneObject& scan) {
        retargeter_->SetAnimationSource(scan, RigType::Gen3);
        StepFrames(1);
        const auto characters = retargeter_->DestinationHumanoidCharacters();
        EXPECT_FALSE(characters.empty());
        if (characters.empty()) return {};
        const auto* animator = characters.front()->GetComponent<engine::Animator>();
        const engine::Transform* finger = animator->GetBoneTransform(engine::HumanBodyBones::LeftIndexProximal);
        EXPECT_NE(finger, nullptr);
        return finger ? finger->localRotation() : glm::quat{};
    }

    LiveHumanoidReTargetingMultipleTargets* retargeter_ = nullptr;
};

TEST_F(StudioHandPoseTest, TheSceneGivesTheRetargeterTheHandRigItsDefaultPoseAndTheFlatListCache) {
    EXPECT_TRUE(retargeter_->settingOverrideHandPose);
    EXPECT_TRUE(retargeter_->settingUseBodyPartsCaching);
    EXPECT_FALSE(retargeter_->settingDontUseCache);
    ASSERT_FALSE(retargeter_->transformMapItemsHands.empty());
    for (const auto& pose : retargeter_->bodyPartsOverridePoses)
        EXPECT_EQ(pose.transformMapItems.size(), retargeter_->transformMapItemsHands.size()) << pose.idName;
    ASSERT_TRUE(retargeter_->CurrentHandOverridePose());
    EXPECT_EQ(retargeter_->CurrentHandOverridePose()->idName, "handPose_elegantAlmostOpen");
}

TEST_F(StudioHandPoseTest, TheCharactersFingersTakeTheHandPoseOfAScanWithoutFingerKeys) {
    engine::SceneObject* posedScan = ScanWithoutFingerKeys();
    const glm::quat posed = IndexFingerWith(*posedScan);
    EXPECT_TRUE(Logged("FixFingersPose(),handPose: handPose_elegantAlmostOpen,fingers: 4/4"));

    retargeter_->settingOverrideHandPose = false;
    engine::SceneObject* restingScan = ScanWithoutFingerKeys();
    const glm::quat resting = IndexFingerWith(*restingScan);

    // The default pose bends each index finger by 18 degrees; the character shows that bend.
    const float degrees = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(posed, resting)))));
    EXPECT_NEAR(degrees, 18.0f, 1.0f);
}

}  // namespace
