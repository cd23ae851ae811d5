/*
 * Lists a rig's bone names by position, the index that pairs them with the key tables.
 */
#include "motion/ai/HumanoidRigData.h"

namespace quorrix {

std::vector<std::string> HumanoidRigData::BoneNames() const {
    return {rootBone,          spineBone0,         spineBone1,         spineBone2,         spineBone3,
            neckBone0,         neckBone1,          headBone,           rightShoulderBone0, rightShoulderBone1,
            rightArmBone,      rightForearmBone,   rightHandBone,      leftShoulderBone0,  leftShoulderBone1,
            leftArmBone,       leftForearmBone,    leftHandBone,       rightUpperLegBone0, rightUpperLegBone1,
            rightLegBone,      rightFootBone,      leftUpperLegBone0,  leftUpperLegBone1,  leftLegBone,
            leftFootBone};
}

HumanoidRigData HumanoidRigData::Gen3Skeleton() {
    // The strings fill the fields by position, whatever the field is called: rightArmBone, entry
    // 10, holds RightForeArm, which the Gen3 table turns with rradius_r. Moving one string would
    // shift the pairing of others.
    return {"Hips",          "",           "LowerBack",   "Spine",       "Spine1",          "Neck",
            "Neck1",         "Head",       "RightShoulder", "RightArm",  "RightForeArm",    "RightHand",
            "RightFingerBase", "LeftShoulder", "LeftArm", "LeftForeArm", "LeftHand",        "LeftFingerBase",
            "RHipJoint",     "RightUpLeg", "RightLeg",    "RightFoot",   "LHipJoint",       "LeftUpLeg",
            "LeftLeg",       "LeftFoot"};
}

}  // namespace quorrix
