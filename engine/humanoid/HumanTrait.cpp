/*
 * Looks up a human bone's name, parent and whether an avatar must map it, all from its enum value.
 * Names come from a table in enum order, and most parents from arithmetic on that same order, so
 * moving a bone in the enum means revisiting both.
 */
#include "engine/humanoid/HumanTrait.h"

#include <array>

namespace engine {
namespace {

using B = HumanBodyBones;

// Indexed by bone number, so entries must keep the enum's order; a swapped pair would exchange two
// names in both lookups.
constexpr std::array<std::string_view, HumanTrait::BoneCount> kNames = {
    "Hips",
    "Spine",
    "Chest",
    "UpperChest",
    "Neck",
    "Head",
    "LeftShoulder",
    "LeftUpperArm",
    "LeftLowerArm",
    "LeftHand",
    "RightShoulder",
    "RightUpperArm",
    "RightLowerArm",
    "RightHand",
    "LeftUpperLeg",
    "LeftLowerLeg",
    "LeftFoot",
    "LeftToes",
    "RightUpperLeg",
    "RightLowerLeg",
    "RightFoot",
    "RightToes",
    "LeftEye",
    "RightEye",
    "Jaw",
    "LeftThumbProximal",
    "LeftThumbIntermediate",
    "LeftThumbDistal",
    "LeftIndexProximal",
    "LeftIndexIntermediate",
    "LeftIndexDistal",
    "LeftMiddleProximal",
    "LeftMiddleIntermediate",
    "LeftMiddleDistal",
    "LeftRingProximal",
    "LeftRingIntermediate",
    "LeftRingDistal",
    "LeftLittleProximal",
    "LeftLittleIntermediate",
    "LeftLittleDistal",
    "RightThumbProximal",
    "RightThumbIntermediate",
    "RightThumbDistal",
    "RightIndexProximal",
    "RightIndexIntermediate",
    "RightIndexDistal",
    "RightMiddleProximal",
    "RightMiddleIntermediate",
    "RightMiddleDistal",
    "RightRingProximal",
    "RightRingIntermediate",
    "RightRingDistal",
    "RightLittleProximal",
    "RightLittleIntermediate",
    "RightLittleDistal",
};

// One comparison suffices only while the fingers stay the last block of the enum.
constexpr bool IsFinger(B bone) { return bone >= B::LeftThumbProximal; }

}  // namespace

// at() throws std::out_of_range for a value outside the table, such as LastBone.
std::string_view HumanTrait::BoneName(HumanBodyBones bone) { return kNames.at(static_cast<std::size_t>(Index(bone))); }

// The match is exact and case-sensitive: "hips" finds nothing.
std::optional<HumanBodyBones> HumanTrait::BoneFromName(std::string_view name) {
    for (int i = 0; i < BoneCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return Bone(i);
    return std::nullopt;
}

// The parent returned may be a bone the avatar leaves unmapped. With shoulder, upper chest and
// chest all unmapped, a caller climbs from LeftUpperArm through those three to reach Spine.
std::optional<HumanBodyBones> HumanTrait::GetParentBone(HumanBodyBones bone) {
    if (IsFinger(bone)) {
        // Each hand has five fingers of three bones, left hand first. RightIndexDistal has offset
        // 20: not below 15, so right, and 20 % 3 is 2, so its parent is the bone before it.
        // RightIndexProximal, at 18, divides evenly and hangs from the hand.
        const int offset = Index(bone) - Index(B::LeftThumbProximal);
        const bool left = offset < 15;
        if (offset % 3 == 0) return left ? B::LeftHand : B::RightHand;
        return Bone(Index(bone) - 1);
    }
    switch (bone) {
        case B::Hips:
            return std::nullopt;
        case B::Spine:
            return B::Hips;
        case B::Chest:
            return B::Spine;
        case B::UpperChest:
            return B::Chest;
        case B::Neck:
            return B::UpperChest;
        case B::Head:
            return B::Neck;
        case B::LeftShoulder:
        case B::RightShoulder:
            return B::UpperChest;
        case B::LeftUpperArm:
            return B::LeftShoulder;
        case B::RightUpperArm:
            return B::RightShoulder;
        case B::LeftUpperLeg:
        case B::RightUpperLeg:
            return B::Hips;
        case B::LeftEye:
        case B::RightEye:
        case B::Jaw:
            return B::Head;
        default:
            return Bone(Index(bone) - 1);  // the next bone down a limb
    }
}

bool HumanTrait::RequiredBone(HumanBodyBones bone) {
    switch (bone) {
        case B::Hips:
        case B::Spine:
        case B::Head:
        case B::LeftUpperArm:
        case B::LeftLowerArm:
        case B::LeftHand:
        case B::RightUpperArm:
        case B::RightLowerArm:
        case B::RightHand:
        case B::LeftUpperLeg:
        case B::LeftLowerLeg:
        case B::RightUpperLeg:
        case B::RightLowerLeg:
            return true;
        default:
            return false;
    }
}

}  // namespace engine
