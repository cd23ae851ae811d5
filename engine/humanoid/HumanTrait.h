#pragma once

#include <optional>
#include <string_view>

#include "engine/humanoid/HumanBodyBones.h"

namespace engine {

// Facts about the human bones: names, which parent bone each hangs from, which an avatar must map, and
// the size of a pose's muscle array.
class HumanTrait {
public:
    static constexpr int BoneCount = static_cast<int>(HumanBodyBones::LastBone);
    // Four values (a rotation) for every bone but the hips, whose rotation is the body rotation.
    static constexpr int MuscleCount = 4 * (BoneCount - 1);

    static std::string_view BoneName(HumanBodyBones bone);
    static std::optional<HumanBodyBones> BoneFromName(std::string_view name);
    // The human bone this one hangs from; nothing for the hips.
    static std::optional<HumanBodyBones> GetParentBone(HumanBodyBones bone);
    static bool RequiredBone(HumanBodyBones bone);
    // Index of a bone's first muscle value (-1 for the hips).
    static int FirstMuscle(HumanBodyBones bone) { return bone == HumanBodyBones::Hips ? -1 : 4 * (Index(bone) - 1); }

    static int Index(HumanBodyBones bone) { return static_cast<int>(bone); }
    static HumanBodyBones Bone(int index) { return static_cast<HumanBodyBones>(index); }
};

}  // namespace engine
