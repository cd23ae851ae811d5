#include <array>
#include <utility>

#include "tests/support/Fidelity.h"

namespace testing_support {
namespace {

LimbNames Cmu(const std::string& side, const char* thigh, const char* shin, const char* foot, const char* toe) {
    return {side + "Arm", side + "ForeArm", side + "Hand", side + thigh, side + shin, side + foot, side + toe};
}

// The joints as each fixture names them, read off the files by hand.
const std::array<std::pair<std::string_view, BodyMap>, 10>& Table() {
    static const BodyMap cmu{"Hips", "Spine1", "Neck1", "Head", Cmu("Left", "UpLeg", "Leg", "Foot", "ToeBase"),
                             Cmu("Right", "UpLeg", "Leg", "Foot", "ToeBase")};
    static const std::array<std::pair<std::string_view, BodyMap>, 10> table = {{
        {"isaacgymenvs-cmu/01_01_cmu.fbx", cmu},
        {"isaacgymenvs-cmu/49_08_cmu.fbx", cmu},
        {"assimp-bvh/01_01.bvh", cmu},
        {kBiovisionLegsClip,
         {"Hips", "Spine1", "Neck1", "Head", Cmu("Left", "Hip", "Knee", "Ankle", "Toes"),
          Cmu("Right", "Hip", "Knee", "Ankle", "Toes")}},
        // The feet are IK bones beside the legs; the ankle is where the shin ends.
        {"quaternius/Male_Casual.fbx",
         {"Body",
          "Torso",
          "Neck",
          "Head",
          {"UpperArm.L", "LowerArm.L", "Palm.L", "UpperLeg.L", "LowerLeg.L", "Foot.L", "Foot.L_end"},
          {"UpperArm.R", "LowerArm.R", "Palm.R", "UpperLeg.R", "LowerLeg.R", "Foot.R", "Foot.R_end"}}},
        {"khronos-gltf-samples/CesiumMan.glb",
         {"Skeleton_torso_joint_1",
          "torso_joint_3",
          "Skeleton_neck_joint_1",
          "Skeleton_neck_joint_2",
          {"Skeleton_arm_joint_L__4_", "Skeleton_arm_joint_L__3_", "Skeleton_arm_joint_L__2_", "leg_joint_L_1",
           "leg_joint_L_2", "leg_joint_L_3", "leg_joint_L_5"},
          {"Skeleton_arm_joint_R", "Skeleton_arm_joint_R__2_", "Skeleton_arm_joint_R__3_", "leg_joint_R_1",
           "leg_joint_R_2", "leg_joint_R_3", "leg_joint_R_5"}}},
        {"godot-demo-projects/mannequiny.glb",
         {"pelvis",
          "spine_02",
          "neck_01",
          "head",
          {"upperarm.l", "lowerarm.l", "hand.l", "thigh.l", "calf.l", "foot.l", "ball.l"},
          {"upperarm.r", "lowerarm.r", "hand.r", "thigh.r", "calf.r", "foot.r", "ball.r"}}},
        {"ufbx/maya_kenney_character_7700_binary.fbx",
         {"Hips",
          "UpperChest",
          "Neck",
          "Head",
          {"LeftArm", "LeftForeArm", "LeftHand", "LeftUpLeg", "LeftLeg", "LeftFoot", "LeftToes"},
          {"RightArm", "RightForeArm", "RightHand", "RightUpLeg", "RightLeg", "RightFoot", "RightToes"}}},
        // One bone per arm ("bras") ending at the hand, so there is no elbow and no forearm to measure; the
        // "pied" bone is the shin and "pied .001" the foot beside the leg. The head bone ("tête") starts at the
        // neck's base, above the shoulders, and ends at the top of the head.
        {"ufbx/blender_293_barbarian_7400_binary.fbx",
         {"bassin",
          "torse",
          "t\xc3\xaate",
          "t\xc3\xaate_end",
          {"bras gauche", "main gauche", "main gauche", "jambe gauche", "pied gauche", "pied gauche.001",
           "pied gauche.001_end"},
          {"bras droit", "main droite", "main droite", "jambe droite", "pied droit", "pied droit.001",
           "pied droit.001_end"}}},
        {kCompoundingScaleCharacter,
         {"Character1_Hips",
          "Character1_Spine2",
          "Character1_Neck",
          "Character1_Head",
          {"Character1_LeftArm", "Character1_LeftForeArm", "Character1_LeftHand", "Character1_LeftUpLeg",
           "Character1_LeftLeg", "Character1_LeftFoot", "Character1_LeftToeBase"},
          {"Character1_RightArm", "Character1_RightForeArm", "Character1_RightHand", "Character1_RightUpLeg",
           "Character1_RightLeg", "Character1_RightFoot", "Character1_RightToeBase"}}},
    }};
    return table;
}

}  // namespace

const BodyMap* KnownBodyMap(std::string_view file) {
    for (const auto& [name, map] : Table())
        if (file.ends_with(name)) return &map;
    return nullptr;
}

}  // namespace testing_support
