/*
 * Maps the nodes of character rigs to human bones, builds avatars from the mapping and moves poses
 * through HumanPoseHandler. The usual path is HumanBoneMapper::Guess, then
 * AvatarBuilder::BuildHumanAvatar, then a handler that reads a HumanPose from one rig and writes
 * it to the same or another. The first half uses character files with differing names and shapes;
 * the second builds small rigs in code, whose lengths are known, so that expected positions can be
 * worked out by hand. An avatar takes its reference from the rig as it stands when built, so rest
 * poses are set before that and animation is sampled after.
 */
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/humanoid/AvatarBuilder.h"
#include "engine/humanoid/HumanBoneMapper.h"
#include "engine/humanoid/HumanPoseHandler.h"
#include "engine/humanoid/LimbSegment.h"
#include "engine/import/AssetLoader.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"

namespace {

using B = engine::HumanBodyBones;

std::string Fixture(const std::string& name) { return std::string(QUORRIX_FIXTURES_DIR) + "/" + name; }

// Loads a skeleton with its clips but without meshes and materials, which these tests do not look
// at. Autoplay is off because the tests sample the clips themselves at times they choose.
engine::SceneObject* Load(engine::AssetLoader& loader, const std::string& file) {
    engine::ModelImporterOptions options;
    options.useLegacyAnimations = true;
    options.autoPlayAnimations = false;
    options.importMeshes = false;
    options.importMaterials = false;
    return testing_support::Expected(loader.LoadFromFile(Fixture(file), "", &options));
}

const engine::LimbSegment& Segment(std::string_view name) {
    for (const engine::LimbSegment& segment : engine::LimbSegment::All())
        if (segment.name == name) return segment;
    // A misspelt segment name ends the test with an exception that carries the name.
    throw std::out_of_range(std::string(name));
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    // Both vectors must have length 1. Rounding can still push their dot product just past 1,
    // where acos gives NaN, hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

class HumanoidTest : public testing_support::EngineTest {};

TEST_F(HumanoidTest, BonesAreMappedFromTheCommonNamingStyles) {
    struct Case {
        const char* file;
        std::vector<std::pair<B, const char*>> expected;
    };
    // Only the bones listed are compared, mostly those whose names could mislead. In Male_Casual,
    // for instance, the node called Hips is the spine and Body is the hips, and in the CMU file
    // LeftLeg is the lower leg, so matching names alone is not enough.
    const std::vector<Case> cases = {
        {"isaacgymenvs-cmu/01_01_cmu.fbx",
         {{B::Hips, "Hips"},
          {B::Spine, "LowerBack"},
          {B::LeftUpperLeg, "LeftUpLeg"},
          {B::LeftLowerLeg, "LeftLeg"},
          {B::LeftToes, "LeftToeBase"},
          {B::LeftShoulder, "LeftShoulder"},
          {B::LeftUpperArm, "LeftArm"},
          {B::RightLowerArm, "RightForeArm"},
          {B::Neck, "Neck1"},
          {B::Head, "Head"},
          {B::LeftThumbProximal, "LThumb"}}},
        {"quaternius/Male_Casual.fbx",
         {{B::Hips, "Body"},
          {B::Spine, "Hips"},
          {B::UpperChest, "Torso"},
          {B::LeftUpperLeg, "UpperLeg.L"},
          {B::RightLowerLeg, "LowerLeg.R"},
          {B::LeftUpperArm, "UpperArm.L"},
          {B::LeftHand, "Palm.L"},
          {B::Head, "Head"}}},
        {"godot-demo-projects/mannequiny.glb",
         {{B::Hips, "pelvis"},
          {B::Chest, "spine_02"},
          {B::LeftUpperLeg, "thigh.l"},
          {B::LeftFoot, "foot.l"},
          {B::RightShoulder, "clavicle.r"},
          {B::RightUpperArm, "upperarm.r"},
          {B::LeftIndexDistal, "index_03.l"},
          {B::Neck, "neck_01"}}},
        {"khronos-gltf-samples/CesiumMan.glb",
         {{B::Hips, "Skeleton_torso_joint_1"},
          {B::LeftUpperLeg, "leg_joint_L_1"},
          {B::LeftFoot, "leg_joint_L_3"},
          {B::LeftUpperArm, "Skeleton_arm_joint_L__4_"},
          {B::RightHand, "Skeleton_arm_joint_R__3_"},
          {B::Neck, "Skeleton_neck_joint_1"},
          {B::Head, "Skeleton_neck_joint_2"}}},
        {"ufbx/maya_character_7500_ascii.fbx",
         {{B::Hips, "Character1_Hips"},
          {B::LeftUpperLeg, "Character1_LeftUpLeg"},
          {B::LeftLowerLeg, "Character1_LeftLeg"},
          {B::LeftToes, "Character1_LeftToeBase"},
          {B::RightShoulder, "Character1_RightShoulder"},
          {B::RightHand, "Character1_RightHand"},
          {B::UpperChest, "Character1_Spine2"},
          {B::Neck, "Character1_Neck"},
          {B::Head, "Character1_Head"}}},
        {"ufbx/maya_kenney_character_7700_binary.fbx",
         {{B::Hips, "Hips"},
          {B::LeftUpperLeg, "LeftUpLeg"},
          {B::LeftFoot, "LeftFoot"},
          {B::RightUpperArm, "RightArm"},
          {B::UpperChest, "UpperChest"},
          {B::Head, "Head"}}},
        // French names with spaces and accents; one bone per arm, its hand and a weapon below it.
        {"ufbx/blender_293_barbarian_7400_binary.fbx",
         {{B::Hips, "bassin"},
          {B::Spine, "torse"},
          {B::Head, "t\xc3\xaate"},
          {B::LeftUpperLeg, "jambe gauche"},
          {B::LeftLowerLeg, "pied gauche"},
          {B::RightUpperArm, "bras droit"},
          {B::RightLowerArm, "main droite"},
          {B::LeftUpperArm, "bras gauche"}}},
    };
    for (const Case& c : cases) {
        engine::AssetLoader loader;
        engine::SceneObject* root = Load(loader, c.file);
        ASSERT_NE(root, nullptr) << c.file;
        const engine::HumanDescription description = engine::HumanBoneMapper::Guess(root->transform());
        for (const auto& [bone, name] : c.expected) {
            // Asserted before it is used, since a missing bone would give the end iterator, which
            // must not be dereferenced.
            const auto found = description.human.find(bone);
            ASSERT_NE(found, description.human.end()) << c.file << " " << engine::HumanTrait::BoneName(bone);
            EXPECT_EQ(found->second, name) << c.file << " " << engine::HumanTrait::BoneName(bone);
        }
        // The guess must also be complete enough to build an avatar, which covers the required
        // bones the table does not list.
        const auto avatar = engine::AvatarBuilder::BuildHumanAvatar(root->transform(), description);
        EXPECT_TRUE(avatar) << c.file << ": " << avatar.error();
    }
}

// A node per name, each below the one before it.
engine::Transform& Chain(engine::Transform& parent, std::initializer_list<const char*> names) {
    // Returns the deepest node, so that a further chain can branch off there; an empty list gives
    // back the parent.
    engine::Transform* at = &parent;
    for (const char* name : names) at = &engine::SceneObject::Create(name, at)->transform();
    return *at;
}

TEST_F(HumanoidTest, BiovisionLimbsMapFromTheThighAndTheUpperArm) {
    auto* root = engine::SceneObject::Create("Root");
    engine::Transform& hips = Chain(root->transform(), {"Hips"});
    // Here LeftHip names the thigh, with an LHipJoint between it and the hips, so the upper leg
    // must be found one node further down than the first child.
    Chain(hips, {"LHipJoint", "LeftHip", "LeftKnee", "LeftAnkle", "LeftToes"});
    Chain(hips, {"RHipJoint", "RightHip", "RightKnee", "RightAnkle", "RightToes"});
    engine::Transform& chest = Chain(hips, {"LowerBack", "Spine", "Spine1"});
    Chain(chest, {"Neck", "Head"});
    // The left arm has a collar above it and the right arm has none. In both, the node called
    // Shoulder has the elbow below it and so is the upper arm, not the shoulder bone.
    Chain(chest, {"LeftCollar", "LeftShoulder", "LeftElbow", "LeftWrist"});
    Chain(chest, {"RightShoulder", "RightElbow", "RightWrist"});
    const engine::HumanDescription description = engine::HumanBoneMapper::Guess(root->transform());
    for (const auto& [bone, name] : std::vector<std::pair<B, const char*>>{{B::Hips, "Hips"},
                                                                           {B::LeftUpperLeg, "LeftHip"},
                                                                           {B::LeftLowerLeg, "LeftKnee"},
                                                                           {B::LeftFoot, "LeftAnkle"},
                                                                           {B::LeftToes, "LeftToes"},
                                                                           {B::RightUpperLeg, "RightHip"},
                                                                           {B::RightFoot, "RightAnkle"},
                                                                           {B::LeftShoulder, "LeftCollar"},
                                                                           {B::LeftUpperArm, "LeftShoulder"},
                                                                           {B::LeftHand, "LeftWrist"},
                                                                           {B::RightUpperArm, "RightShoulder"},
                                                                           {B::RightLowerArm, "RightElbow"},
                                                                           {B::Head, "Head"}}) {
        const auto found = description.human.find(bone);
        ASSERT_NE(found, description.human.end()) << engine::HumanTrait::BoneName(bone);
        EXPECT_EQ(found->second, name) << engine::HumanTrait::BoneName(bone);
    }
}

TEST_F(HumanoidTest, ARigThatCannotBeMappedNamesEveryBoneItLacks) {
    auto* root = engine::SceneObject::Create("Root");
    // A trunk without limbs. The error lists Hips, Spine and Head although nodes of those names
    // exist, so names without the limbs around them do not make a mapping.
    Chain(root->transform(), {"Hips", "Spine", "Neck", "Head"});
    const auto avatar =
        engine::AvatarBuilder::BuildHumanAvatar(root->transform(), engine::HumanBoneMapper::Guess(root->transform()));
    EXPECT_FALSE(avatar);
    EXPECT_NE(avatar.error().find("required bones not mapped: Hips, Spine, Head, LeftUpperArm, LeftLowerArm"),
              std::string::npos)
        << avatar.error();
    // This leg bone is checked on its own to show that the list goes on past the arms.
    EXPECT_NE(avatar.error().find("RightLowerLeg"), std::string::npos) << avatar.error();
}

TEST_F(HumanoidTest, BoneNamesGoBothWays) {
    for (int i = 0; i < engine::HumanTrait::BoneCount; ++i)
        EXPECT_EQ(engine::HumanTrait::BoneFromName(engine::HumanTrait::BoneName(engine::HumanTrait::Bone(i))),
                  engine::HumanTrait::Bone(i));
    EXPECT_EQ(engine::HumanTrait::BoneName(B::LeftLittleDistal), "LeftLittleDistal");
    EXPECT_EQ(engine::HumanTrait::GetParentBone(B::RightIndexProximal), B::RightHand);
    EXPECT_EQ(engine::HumanTrait::GetParentBone(B::RightIndexDistal), B::RightIndexIntermediate);
    EXPECT_FALSE(engine::HumanTrait::BoneFromName("Tail"));
    // 216 values in all: four for each of 54 bones, because a bone's turn is stored as a
    // quaternion.
    EXPECT_EQ(engine::HumanTrait::MuscleCount, 4 * 54);
}

TEST_F(HumanoidTest, ARigWithoutArmsIsNoHumanoid) {
    auto* root = engine::SceneObject::Create("Root");
    auto* hips = engine::SceneObject::Create("Hips", &root->transform());
    engine::SceneObject::Create("Spine", &hips->transform());
    engine::HumanDescription description;
    // The mapping is written by hand, so the refusal tested here comes from the avatar builder and
    // not from the guess.
    description.human = {{B::Hips, "Hips"}, {B::Spine, "Spine"}};
    const auto avatar = engine::AvatarBuilder::BuildHumanAvatar(root->transform(), description);
    EXPECT_FALSE(avatar);
    EXPECT_NE(avatar.error().find("Head"), std::string::npos) << avatar.error();
    // A generic avatar has no human bones to pose, so the handler refuses it when constructed.
    EXPECT_THROW(engine::HumanPoseHandler(engine::AvatarBuilder::BuildGenericAvatar(), root->transform()),
                 std::invalid_argument);
}

TEST_F(HumanoidTest, AnAPoseGetsATPoseReference) {
    engine::AssetLoader loader;
    engine::SceneObject* root = Load(loader, "khronos-gltf-samples/CesiumMan.glb");
    ASSERT_NE(root, nullptr);
    const auto avatar = testing_support::Expected(
        engine::AvatarBuilder::BuildHumanAvatar(root->transform(), engine::HumanBoneMapper::Guess(root->transform())));
    ASSERT_TRUE(avatar);
    // The left arm of a T-pose points along -X. The file's own pose must be well away from that,
    // or the check below would pass without any correction having been made.
    const float bindAngle =
        AngleBetween(*Segment("left upper arm").Direction(*avatar, root->transform()), glm::vec3(-1, 0, 0));
    EXPECT_GT(bindAngle, 20.0f);  // arms hang down in the file

    engine::HumanPoseHandler handler(avatar, root->transform());
    engine::HumanPose pose;
    handler.GetHumanPose(pose);
    // The identity, with w first in glm's constructor, so the limb directions can be compared with
    // the plain axes.
    pose.bodyRotation = glm::quat(1, 0, 0, 0);
    // Every fourth value is a w, so indexes 0 to 3 become 0, 0, 0, 1, the identity quaternion, and
    // the same follows for each bone.
    for (std::size_t i = 0; i < pose.muscles.size(); ++i) pose.muscles[i] = i % 4 == 3 ? 1.0f : 0.0f;  // (x, y, z, w)
    handler.SetHumanPose(pose);  // no turn away from the reference: the T-pose itself
    struct Expected {
        std::string_view segment;
        glm::vec3 direction;
    };
    for (const Expected& e :
         {Expected{"left upper arm", {-1, 0, 0}}, Expected{"right forearm", {1, 0, 0}},
          Expected{"left thigh", {0, -1, 0}}, Expected{"right shin", {0, -1, 0}}, Expected{"neck", {0, 1, 0}}})
        EXPECT_LT(AngleBetween(*Segment(e.segment).Direction(*avatar, root->transform()), e.direction), 1.0f)
            << e.segment;
}

TEST_F(HumanoidTest, ReadWriteReadGivesThePoseBackWithoutAllocating) {
    engine::AssetLoader loader;
    engine::SceneObject* root = Load(loader, "isaacgymenvs-cmu/01_01_cmu.fbx");
    ASSERT_NE(root, nullptr);
    const auto avatar = testing_support::Expected(
        engine::AvatarBuilder::BuildHumanAvatar(root->transform(), engine::HumanBoneMapper::Guess(root->transform())));
    ASSERT_TRUE(avatar);
    auto* clip = root->GetComponent<engine::Animation>()->states()[0]->clip().get();
    // A moment within the take gives a pose that differs from rest, so a handler that wrote only
    // the rest pose would be caught.
    clip->SampleAnimation(root->transform(), 7.5f);

    auto* parent = engine::SceneObject::Create("Stage");
    parent->transform().SetPosition(glm::vec3(3, 1, -2));
    parent->transform().SetEulerAngles(glm::vec3(0, 140, 10));
    engine::HumanPoseHandler handler(avatar, root->transform());
    engine::HumanPose first;
    engine::HumanPose second;
    handler.GetHumanPose(first);
    handler.GetHumanPose(second);  // sized once
    // The root gets a moved and turned parent between reading and writing, so the pose must not
    // depend on where the root hangs in the scene.
    root->transform().SetParent(&parent->transform(), true);

    // Counts one write and one read. Both poses already hold their muscle values from the reads
    // above, so nothing needs to grow here.
    const long before = testing_support::allocations;
    handler.SetHumanPose(first);
    handler.GetHumanPose(second);
    // Compared before the other expectations, which may allocate memory of their own.
    EXPECT_EQ(testing_support::allocations, before);

    EXPECT_LT(glm::length(first.bodyPosition - second.bodyPosition), 1e-4f);
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle between the two, so this limit allows about 0.16 degrees.
    EXPECT_GT(std::abs(glm::dot(first.bodyRotation, second.bodyRotation)), 1.0f - 1e-6f);
    ASSERT_EQ(first.muscles.size(), second.muscles.size());
    // Here the sign is not forgiven: reading must settle on the same one of q and -q for a bone
    // each time.
    for (std::size_t i = 0; i < first.muscles.size(); ++i) EXPECT_NEAR(first.muscles[i], second.muscles[i], 1e-4f) << i;
    EXPECT_GT(first.bodyPosition.y, 0.5f);  // the hips stand about one human scale above the root
}

// Male_Casual's feet are IK targets beside the legs, below the rig's root bone: posed, they stay at the end
// of the shin instead of being left at rest.
TEST_F(HumanoidTest, FeetBesideTheLegsFollowTheShins) {
    engine::AssetLoader loader;
    engine::SceneObject* root = Load(loader, "quaternius/Male_Casual.fbx");
    ASSERT_NE(root, nullptr);
    const engine::HumanDescription description = engine::HumanBoneMapper::Guess(root->transform());
    ASSERT_TRUE(description.human.contains(B::LeftFoot));
    EXPECT_EQ(description.human.at(B::LeftFoot), "Foot.L");
    EXPECT_EQ(description.human.at(B::RightFoot), "Foot.R");
    const auto avatar = engine::AvatarBuilder::BuildHumanAvatar(root->transform(), description);
    ASSERT_TRUE(avatar) << avatar.error();

    engine::HumanPoseHandler handler(*avatar, root->transform());
    engine::HumanPose pose;
    handler.GetHumanPose(pose);
    // Thighs forward and knees bent, the whole body turned.
    const auto turn = [&](B bone, const glm::quat& q) {
        // A bone's four values lie side by side from FirstMuscle on, in the order x, y, z, w,
        // whereas glm's constructor takes w first.
        const auto at = static_cast<std::size_t>(engine::HumanTrait::FirstMuscle(bone));
        pose.muscles[at] = q.x;
        pose.muscles[at + 1] = q.y;
        pose.muscles[at + 2] = q.z;
        pose.muscles[at + 3] = q.w;
    };
    turn(B::LeftUpperLeg, glm::angleAxis(glm::radians(-60.0f), glm::vec3(1, 0, 0)));
    turn(B::LeftLowerLeg, glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0)));
    // The right leg is turned less than the left, so feet that followed the wrong leg would not
    // meet their ankles.
    turn(B::RightUpperLeg, glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0)));
    pose.bodyRotation = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0));
    // Copied before the pose is written, as the comparison at the end needs the place the foot has
    // left.
    const glm::vec3 restFoot = root->transform().FindDeep("Foot.L")->position();
    handler.SetHumanPose(pose);
    for (const char* side : {"L", "R"}) {
        // The end node of the lower leg hangs below the shin and follows it, so it marks where the
        // ankle ought to be.
        const engine::Transform* ankle = root->transform().FindDeep(std::string("LowerLeg.") + side + "_end");
        const engine::Transform* foot = root->transform().FindDeep(std::string("Foot.") + side);
        EXPECT_LT(glm::distance(foot->position(), ankle->position()), 1e-3f) << side;
    }
    // Shows that the foot has really moved; the distance to the ankle alone would also be small on
    // a rig left at rest.
    EXPECT_GT(glm::distance(root->transform().FindDeep("Foot.L")->position(), restFoot), 0.2f);
}

TEST_F(HumanoidTest, ReadingARigWhoseHipsAreGoneFailsClearly) {
    engine::AssetLoader loader;
    engine::SceneObject* root = Load(loader, "isaacgymenvs-cmu/01_01_cmu.fbx");
    ASSERT_NE(root, nullptr);
    const auto avatar = testing_support::Expected(
        engine::AvatarBuilder::BuildHumanAvatar(root->transform(), engine::HumanBoneMapper::Guess(root->transform())));
    ASSERT_TRUE(avatar);
    // The handler is made while the hips still exist, so it is the later read that has to notice
    // their loss.
    engine::HumanPoseHandler handler(avatar, root->transform());
    engine::SceneObject::Destroy(avatar->FindBone(root->transform(), B::Hips)->sceneObject());
    // Carries out the queued destruction at once, without running a frame.
    engine::Lifecycle::ProcessDestroyQueue();

    engine::HumanPose pose;
    EXPECT_THROW(handler.GetHumanPose(pose), std::logic_error);
}

// The CMU take moved onto each character: every limb points the way the source's does.
TEST_F(HumanoidTest, APoseMovesOntoRigsOfOtherShapesAndNames) {
    engine::AssetLoader loader;
    engine::SceneObject* source = Load(loader, "isaacgymenvs-cmu/01_01_cmu.fbx");
    ASSERT_NE(source, nullptr);
    const auto sourceAvatar = engine::AvatarBuilder::BuildHumanAvatar(
                                  source->transform(), engine::HumanBoneMapper::Guess(source->transform()))
                                  .value();
    engine::HumanPoseHandler sourceHandler(sourceAvatar, source->transform());
    // A plain pointer: the clip stays owned by the source's Animation, which lives on through the
    // loop.
    const auto* clip = source->GetComponent<engine::Animation>()->states()[0]->clip().get();

    for (const char* file :
         {"quaternius/Male_Casual.fbx", "godot-demo-projects/mannequiny.glb", "khronos-gltf-samples/CesiumMan.glb",
          "ufbx/maya_kenney_character_7700_binary.fbx", "ufbx/maya_character_7500_ascii.fbx"}) {
        engine::SceneObject* target = Load(loader, file);
        ASSERT_NE(target, nullptr) << file;
        const auto targetAvatar = testing_support::Expected(engine::AvatarBuilder::BuildHumanAvatar(
            target->transform(), engine::HumanBoneMapper::Guess(target->transform())));
        ASSERT_TRUE(targetAvatar) << file;
        engine::HumanPoseHandler targetHandler(targetAvatar, target->transform());
        engine::HumanPose pose;
        double sum = 0.0;
        float worst = 0.0f;
        int count = 0;
        // Samples the take every half second, posing the source afresh and carrying that pose to
        // the target each time.
        for (float time = 0.0f; time < clip->length; time += 0.5f) {
            clip->SampleAnimation(source->transform(), time);
            sourceHandler.GetHumanPose(pose);
            targetHandler.SetHumanPose(pose);
            for (const engine::LimbSegment& segment : engine::LimbSegment::All()) {
                const auto from = segment.Direction(*sourceAvatar, source->transform());
                const auto to = segment.Direction(*targetAvatar, target->transform());
                // A rig that lacks a bone of the segment has no direction for it. Such pairs are
                // left out of both the sum and the count, so they do not flatter the mean.
                if (!from || !to) continue;
                const float angle = AngleBetween(*from, *to);
                sum += angle;
                worst = std::max(worst, angle);
                ++count;
            }
        }
        // If no segment could be compared this is 0 / 0, which is NaN, and the expectation below
        // fails as it should.
        const double mean = sum / count;
        // The worst angle is printed but has no limit, because a single limb may stray where the
        // rigs are built differently; only the mean is held to 5 degrees.
        std::fprintf(stderr, "limb direction error on %s: mean %.2f, worst %.2f degrees\n", file, mean, worst);
        EXPECT_LT(mean, 5.0) << file;
    }
}

}  // namespace

namespace {

// Makes a child at a position relative to its parent, so the lengths passed in are the bone
// lengths.
engine::Transform& Node(engine::Transform& parent, const char* name, const glm::vec3& at) {
    engine::Transform& node = engine::SceneObject::Create(name, &parent)->transform();
    node.SetLocalPosition(at);
    return node;
}

// A standing T-posed rig facing +Z in metres: the hips node `pelvis` above the hip joints, legs of `thigh` and
// `shin` with the ankles 5 cm above the floor at the root, and the spine's links as given from the hips up to
// the arms' branch; above it the neck, in one link or in two (the lower one unmapped, as CMU's "Neck").
struct RigShape {
    // Lengths in metres. The spine's entries are offsets from one node to the next, and the first
    // is measured from the hips.
    float pelvis, thigh, shin;
    std::vector<glm::vec3> spine;
    bool twoNeckLinks;
};

engine::SceneObject* MakeRig(const char* name, const RigShape& shape) {
    auto* root = engine::SceneObject::Create(name);
    // Adds up from the floor: 0.05 + 0.4 + 0.4 + 0.1 = 0.95 for kShort and 0.05 + 0.5 + 0.5 + 0.3
    // = 1.35 for kTall. The expected hip moves below rely on these heights.
    const float hipsHeight = 0.05f + shape.shin + shape.thigh + shape.pelvis;
    engine::Transform& hips = Node(root->transform(), "Hips", {0.0f, hipsHeight, 0.0f});
    for (const auto& [side, x] : {std::pair{"Left", -0.1f}, std::pair{"Right", 0.1f}}) {
        const std::string s = side;
        engine::Transform& thigh = Node(hips, (s + "UpLeg").c_str(), {x, -shape.pelvis, 0.0f});
        engine::Transform& shin = Node(thigh, (s + "Leg").c_str(), {0.0f, -shape.thigh, 0.0f});
        engine::Transform& foot = Node(shin, (s + "Foot").c_str(), {0.0f, -shape.shin, 0.0f});
        Node(foot, (s + "ToeBase").c_str(), {0.0f, -0.04f, 0.12f});
    }
    // There are four names, so a shape may have at most four spine links.
    static const char* const kLinks[] = {"LowerBack", "Spine", "Spine1", "Spine2"};
    engine::Transform* at = &hips;
    // Leaves `at` on the last spine node, from which the shoulders and the neck branch; with no
    // links it would stay on the hips.
    for (std::size_t k = 0; k < shape.spine.size(); ++k) at = &Node(*at, kLinks[k], shape.spine[k]);
    for (const auto& [side, x] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
        const std::string s = side;
        engine::Transform& shoulder = Node(*at, (s + "Shoulder").c_str(), {0.05f * x, 0.1f, 0.0f});
        engine::Transform& arm = Node(shoulder, (s + "Arm").c_str(), {0.12f * x, 0.0f, 0.0f});
        engine::Transform& forearm = Node(arm, (s + "ForeArm").c_str(), {0.28f * x, 0.0f, 0.0f});
        Node(forearm, (s + "Hand").c_str(), {0.25f * x, 0.0f, 0.0f});
    }
    engine::Transform& neck = Node(*at, "Neck", {0.0f, 0.06f, 0.0f});
    engine::Transform& upper = shape.twoNeckLinks ? Node(neck, "Neck1", {0.0f, 0.06f, 0.0f}) : neck;
    // Either way the head is 0.16 above the lower neck node: 0.06 + 0.1 with two links, 0.16 with
    // one.
    Node(upper, "Head", {0.0f, shape.twoNeckLinks ? 0.1f : 0.16f, 0.0f});
    return root;
}

// Legs of 0.8 with the hips 0.1 above them; three even spine links and an unmapped lower neck.
const RigShape kShort{0.1f, 0.4f, 0.4f, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.2f, 0.0f}, {0.0f, 0.2f, 0.0f}}, true};
// Legs of 1.0 with the hips 0.3 above them; two spine links, the first starting below and behind the hips.
const RigShape kTall{0.3f, 0.5f, 0.5f, {{0.0f, -0.05f, -0.08f}, {0.0f, 0.35f, 0.08f}}, false};

// A pair of rigs with their avatars: the short one is the source and the tall one the target. A
// test changes the source's nodes, calls Run and then looks at the target.
struct Transfer {
    engine::SceneObject* source;
    engine::SceneObject* target;
    std::shared_ptr<engine::Avatar> sourceAvatar, targetAvatar;
    // `rest` poses the target before its avatar is built.
    static Transfer Make(const std::function<void(engine::Transform&)>& rest = nullptr) {
        Transfer t{MakeRig("Short", kShort), MakeRig("Tall", kTall), nullptr, nullptr};
        // Must come before the avatars are built, because the target's reference is taken from how
        // it stands at that moment.
        if (rest) rest(t.target->transform());
        t.sourceAvatar = *engine::AvatarBuilder::BuildHumanAvatar(t.source->transform(),
                                                                  engine::HumanBoneMapper::Guess(t.source->transform()));
        t.targetAvatar = *engine::AvatarBuilder::BuildHumanAvatar(t.target->transform(),
                                                                  engine::HumanBoneMapper::Guess(t.target->transform()));
        return t;
    }
    // Carries the source's present pose over to the target. The handlers are made anew each time,
    // after the source has been posed, so what counts as rest has to come from the avatars.
    void Run() const {
        engine::HumanPose pose;
        engine::HumanPoseHandler(sourceAvatar, source->transform()).GetHumanPose(pose);
        engine::HumanPoseHandler(targetAvatar, target->transform()).SetHumanPose(pose);
    }
    // World position of a named node. The name must exist in the rig, as the search result is used
    // without a check.
    glm::vec3 At(const engine::SceneObject* rig, const char* name) const { return rig->transform().FindDeep(name)->position(); }
};

// Up as well as across: a crouch as deep in leg lengths on both rigs keeps each one's feet where they stood.
TEST_F(HumanoidTest, TheHipsMoveInLegLengths) {
    const Transfer t = Transfer::Make();
    // Thigh and shin together, 0.4 + 0.4 and 0.5 + 0.5; neither the height of the ankles nor that
    // of the hips above the legs is part of it.
    EXPECT_NEAR(t.sourceAvatar->legLength(), 0.8f, 1e-5f);
    EXPECT_NEAR(t.targetAvatar->legLength(), 1.0f, 1e-5f);
    const glm::vec3 rest = t.At(t.target, "Hips");
    // The target's legs are 1.0 / 0.8 = 1.25 times as long, so each expected move is 1.25 times
    // the source's: 0.8 across becomes 1.0, and a crouch of 0.19 becomes 0.2375.
    struct Move {
        glm::vec3 by, expected;
    };
    // Source: legs 0.8, hips 0.95 high; target: legs 1.0, hips 1.35 high.
    for (const Move& move : {Move{{0.8f, 0.0f, 1.6f}, {1.0f, 0.0f, 2.0f}}, Move{{-0.4f, -0.19f, 0.0f}, {-0.5f, -0.2375f, 0.0f}},
                             Move{{0.0f, 0.095f, -0.08f}, {0.0f, 0.11875f, -0.1f}}}) {
        engine::Transform& hips = *t.source->transform().FindDeep("Hips");
        // Set from the rest height and not from where the last move ended, so the moves do not add
        // up.
        hips.SetLocalPosition(glm::vec3(0.0f, 0.95f, 0.0f) + move.by);
        t.Run();
        const glm::vec3 moved = t.At(t.target, "Hips") - rest;
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(moved[axis], move.expected[axis], 1e-4f) << axis;
    }
}

TEST_F(HumanoidTest, ATrunkBentThroughANodeNoBoneNamesEndsWhereTheSourcesDoes) {
    // Turning Neck by 35 degrees about X puts Neck1 0.034 forward and 0.509 above the hips, which
    // tips the line between them by about 3.9 degrees. That is far over the limit of 0.1, so a
    // transfer that ignored the unmapped node would fail.
    const Transfer t = Transfer::Make();
    struct Bend {
        const char* node;
        glm::vec3 axis;
        float degrees;
    };
    // The lower neck is no bone of the avatar (the neck bone is the one below the head), yet it bends the trunk.
    const std::vector<std::vector<Bend>> poses = {{{"Neck", {1, 0, 0}, 35.0f}},
                                                  {{"Spine", {1, 0, 0}, 20.0f}, {"Neck", {0, 0, 1}, -25.0f}},
                                                  {{"LowerBack", {1, 0, 0}, -15.0f}, {"Neck", {1, 0, 0}, 30.0f},
                                                   {"Neck1", {1, 0, 0}, -30.0f}}};
    for (const auto& bends : poses) {
        // The same rig serves all the poses, so the bends of the one before are cleared first.
        for (const char* name : {"LowerBack", "Spine", "Spine1", "Neck", "Neck1"})
            t.source->transform().FindDeep(name)->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        for (const Bend& bend : bends)
            t.source->transform().FindDeep(bend.node)->SetLocalRotation(
                glm::angleAxis(glm::radians(bend.degrees), glm::normalize(bend.axis)));
        t.Run();
        // The trunk runs from the hips to the neck bone, which is Neck1 on the source with its two
        // neck links and Neck on the target with one.
        const glm::vec3 sourceTrunk = glm::normalize(t.At(t.source, "Neck1") - t.At(t.source, "Hips"));
        const glm::vec3 targetTrunk = glm::normalize(t.At(t.target, "Neck") - t.At(t.target, "Hips"));
        EXPECT_LT(AngleBetween(sourceTrunk, targetTrunk), 0.1f) << bends[0].node;
        // The neck is checked apart from the trunk, since in the last pose Neck1 turns back what
        // Neck bent and the two point different ways.
        const glm::vec3 sourceNeck = glm::normalize(t.At(t.source, "Head") - t.At(t.source, "Neck1"));
        const glm::vec3 targetNeck = glm::normalize(t.At(t.target, "Head") - t.At(t.target, "Neck"));
        EXPECT_LT(AngleBetween(sourceNeck, targetNeck), 0.1f) << bends[0].node;
    }
}

// A character resting with bent knees and its feet flat on the floor: straightened into its T-pose, its feet
// stay flat, so a source standing at rest stands it flat-footed.
TEST_F(HumanoidTest, ARestOnBentKneesStandsFlatFooted) {
    const auto pitch = [](float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); };
    const Transfer t = Transfer::Make([&](engine::Transform& rig) {
        for (const char* side : {"Left", "Right"}) {
            // The three turns add up to nothing, -40 + 70 - 30 = 0, so the foot lies flat although
            // the thigh leans forward and the shin back.
            rig.FindDeep(std::string(side) + "UpLeg")->SetLocalRotation(pitch(-40.0f));
            rig.FindDeep(std::string(side) + "Leg")->SetLocalRotation(pitch(70.0f));
            rig.FindDeep(std::string(side) + "Foot")->SetLocalRotation(pitch(-30.0f));
        }
    });
    t.Run();
    for (const char* side : {"Left", "Right"}) {
        const std::string s = side;
        // The source stands on straight legs, so the target's bent knees must come out straight as
        // well.
        const glm::vec3 shin = glm::normalize(t.At(t.target, (s + "Foot").c_str()) - t.At(t.target, (s + "Leg").c_str()));
        EXPECT_LT(AngleBetween(shin, {0, -1, 0}), 0.1f) << side;
        const glm::quat foot = t.target->transform().FindDeep(s + "Foot")->rotation();
        // For a foot without any turn w is 1 or -1, and in general it is the cosine of half the
        // angle, so this allows 0.1 degrees.
        EXPECT_GT(std::abs(foot.w), std::cos(glm::radians(0.1f) / 2.0f)) << side;  // as flat as it rested
    }
}

// A hand keeps the set on its forearm that it rests in, finger bones or none (the scans' skeletons have
// none), so hands bent at rest stay as bent as the source's are.
TEST_F(HumanoidTest, AHandKeepsItsRestSetOnTheForearm) {
    // Both hands turn the same way about Z, so with the arms out to the sides the right one tips
    // up and the left one down.
    const glm::quat bent = glm::angleAxis(glm::radians(15.0f), glm::vec3(0, 0, 1));
    const Transfer t = Transfer::Make([&](engine::Transform& rig) {
        for (const auto& [side, x] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
            engine::Transform& hand = *rig.FindDeep(std::string(side) + "Hand");
            hand.SetLocalRotation(bent);
            // A finger node 8 cm out along the hand. It hangs below the hand and so shares its
            // bend, which gives a finger direction that must not be used to straighten the hand.
            Node(hand, (std::string(side) + "HandMiddle1").c_str(), {0.08f * x, 0.0f, 0.0f});
        }
    });
    t.Run();
    for (const char* side : {"Left", "Right"}) {
        const std::string s = side;
        const engine::Transform& hand = *t.target->transform().FindDeep(s + "Hand");
        // The hand's turn relative to its forearm, worked out from world rotations, so the arm's
        // own turn drops out.
        const glm::quat set = glm::inverse(hand.parent()->rotation()) * hand.rotation();
        EXPECT_GT(std::abs(glm::dot(set, bent)), std::cos(glm::radians(0.1f) / 2.0f)) << side;
    }
}

// A character whose pelvis rests tipped to one side stands level in its T-pose reference, so a level source
// levels its hip joints too.
TEST_F(HumanoidTest, APelvisRestingTippedStandsLevel) {
    const Transfer t = Transfer::Make([](engine::Transform& rig) {
        // The whole rig hangs from the hips and tips with them. The hip joints are 0.2 apart, so
        // the right one rests about 0.02 higher than the left.
        rig.FindDeep("Hips")->SetLocalRotation(glm::angleAxis(glm::radians(6.0f), glm::vec3(0, 0, 1)));
    });
    t.Run();
    // Runs from the left hip joint to the right one, which is straight along +X when the pelvis is
    // level.
    const glm::vec3 across = glm::normalize(t.At(t.target, "RightUpLeg") - t.At(t.target, "LeftUpLeg"));
    EXPECT_LT(AngleBetween(across, {1, 0, 0}), 0.1f);
}

}  // namespace
