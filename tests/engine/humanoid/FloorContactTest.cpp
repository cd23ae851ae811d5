#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/humanoid/AvatarBuilder.h"
#include "engine/humanoid/FloorContact.h"
#include "engine/humanoid/HumanBoneMapper.h"
#include "engine/humanoid/HumanPoseHandler.h"
#include "engine/import/AssetLoader.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"

namespace {

using B = engine::HumanBodyBones;
using engine::FloorContact;

class FloorContactTest : public testing_support::EngineTest {
protected:
    // A character standing at rest, and its bones.
    void Load(const std::string& file) {
        engine::ModelImporterOptions options;
        options.useLegacyAnimations = true;
        options.importMeshes = false;
        options.importMaterials = false;
        rig_ = testing_support::Expected(
            loader_.LoadFromFile(std::string(QUORRIX_FIXTURES_DIR) + "/" + file, "", &options));
        ASSERT_NE(rig_, nullptr);
        auto avatar = engine::AvatarBuilder::BuildHumanAvatar(rig_->transform(),
                                                              engine::HumanBoneMapper::Guess(rig_->transform()));
        ASSERT_TRUE(avatar) << avatar.error();
        avatar_ = *avatar;
        handler_ = std::make_unique<engine::HumanPoseHandler>(avatar_, rig_->transform());
    }
    engine::Transform& Bone(B bone) { return *avatar_->FindBone(rig_->transform(), bone); }
    float Up(B bone) { return Bone(bone).position().y / avatar_->legLength(); }  // the fixtures stand on +Y
    // Through the pose, so that feet beside the legs come along.
    void MoveHips(float legLengths) {
        engine::HumanPose pose;
        handler_->GetHumanPose(pose);
        pose.bodyPosition.y += legLengths;
        handler_->SetHumanPose(pose);
    }

    engine::AssetLoader loader_;
    engine::SceneObject* rig_ = nullptr;
    std::shared_ptr<engine::Avatar> avatar_;
    std::unique_ptr<engine::HumanPoseHandler> handler_;
};

// Lifted off the floor while the source's feet stand on theirs, the feet come back down onto the character's
// floor: the legs bend at the knee, keep their bones' lengths, and the feet keep their turn.
TEST_F(FloorContactTest, FeetOnTheSourcesFloorArePlantedOnTheCharacters) {
    struct Case {
        const char* file;
        float heightLeft, heightRight;
    };
    // Male_Casual's feet are IK bones beside its legs; mannequiny's hang below the shins.
    for (const Case& c :
         {Case{"quaternius/Male_Casual.fbx", 0.0f, 0.02f}, Case{"godot-demo-projects/mannequiny.glb", 0.01f, 0.0f}}) {
        SCOPED_TRACE(c.file);
        Load(c.file);
        FloorContact contact(avatar_, rig_->transform());
        const float restLeft = Up(B::LeftFoot), restRight = Up(B::RightFoot);
        const glm::quat footTurn = Bone(B::LeftFoot).rotation();
        const float shin = glm::distance(Bone(B::LeftLowerLeg).position(), Bone(B::LeftFoot).position());
        MoveHips(-0.02f);  // a crouch the source made on straight legs
        contact.Plant({c.heightLeft, c.heightRight});
        EXPECT_NEAR(Up(B::LeftFoot), restLeft, 1e-3f);
        EXPECT_NEAR(Up(B::RightFoot), restRight, 1e-3f);
        EXPECT_NEAR(glm::distance(Bone(B::LeftLowerLeg).position(), Bone(B::LeftFoot).position()), shin, 1e-3f * shin);
        EXPECT_GT(glm::dot(Bone(B::LeftFoot).rotation(), footTurn), 0.99999f);
        // The knee went forward, the way knees bend.
        const glm::vec3 forward = avatar_->bodyFrame() * glm::vec3(0, 0, 1);
        EXPECT_GT(glm::dot(Bone(B::LeftLowerLeg).position() - Bone(B::LeftUpperLeg).position(), forward), 0.0f);
    }
}

// Feet high above the source's floor stay where the pose put them; between one and two contact heights they
// are let go of the floor gradually; a foot far from the character's floor moves only so far.
TEST_F(FloorContactTest, FeetOffTheSourcesFloorAreLetGoGradually) {
    Load("godot-demo-projects/mannequiny.glb");
    FloorContact contact(avatar_, rig_->transform());
    const float rest = Up(B::LeftFoot);
    const float apart = Up(B::RightFoot) - rest;
    MoveHips(-0.02f);  // both feet sunk below the floor
    contact.Plant({2.5f * FloorContact::kContact, 1.5f * FloorContact::kContact});
    EXPECT_NEAR(Up(B::LeftFoot), rest - 0.02f, 1e-4f);
    EXPECT_NEAR(Up(B::RightFoot) - Up(B::LeftFoot) - apart, 0.01f, 1e-3f);
    MoveHips(-0.1f);
    const float sunk = Up(B::LeftFoot);
    contact.Plant({0.0f, 0.0f});
    EXPECT_NEAR(Up(B::LeftFoot) - sunk, FloorContact::kMostLift, 1e-3f);
}

// The floor is where the lower foot stood on three frames running: one frame sunk below it (a stray frame, a
// bind pose on a clip's first) does not move it; three do.
TEST_F(FloorContactTest, OneStrayFrameDoesNotSetTheSourcesFloor) {
    Load("godot-demo-projects/mannequiny.glb");
    FloorContact contact(avatar_, rig_->transform());
    MoveHips(-0.5f);  // the first frame, far below the rest
    contact.Sense();
    MoveHips(0.5f);
    for (int frame = 0; frame < 3; ++frame) EXPECT_GT(contact.Sense()[0], -1e-5f) << frame;
    EXPECT_NEAR(contact.Sense()[0], 0.0f, 1e-4f);
    MoveHips(-0.2f);
    EXPECT_NEAR(contact.Sense()[0], -0.2f, 1e-4f);
    MoveHips(0.2f);
    EXPECT_NEAR(contact.Sense()[0], 0.0f, 1e-4f);
    MoveHips(-0.2f);
    for (int frame = 0; frame < 3; ++frame) contact.Sense();
    MoveHips(0.2f);
    EXPECT_NEAR(contact.Sense()[0], 0.2f, 1e-4f);
}

}  // namespace
