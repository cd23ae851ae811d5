#pragma once

#include <string>
#include <vector>

namespace quorrix {

// The transform names of one rig's 26 playback bones, in the order the key tables pair them with.
struct HumanoidRigData {
    static constexpr std::size_t kBoneCount = 26;

    std::string rootBone, spineBone0, spineBone1, spineBone2, spineBone3, neckBone0, neckBone1, headBone,
        rightShoulderBone0, rightShoulderBone1, rightArmBone, rightForearmBone, rightHandBone, leftShoulderBone0,
        leftShoulderBone1, leftArmBone, leftForearmBone, leftHandBone, rightUpperLegBone0, rightUpperLegBone1,
        rightLegBone, rightFootBone, leftUpperLegBone0, leftUpperLegBone1, leftLegBone, leftFootBone;

    // The 26 names in field order.
    std::vector<std::string> BoneNames() const;

    // The generic skeleton the Gen3 scans carry (assets/rigs/gen3.json), which Gen3x1 shares: it has no
    // bone before the lower back.
    static HumanoidRigData Gen3Skeleton();
};

}  // namespace quorrix
