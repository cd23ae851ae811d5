#pragma once

#include <optional>
#include <span>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/humanoid/Avatar.h"

namespace engine {

// A limb segment whose direction tells how faithfully a pose moved between rigs: from a bone to the first
// mapped one of up to two bones further down the limb.
struct LimbSegment {
    std::string_view name;
    HumanBodyBones from;
    HumanBodyBones to;
    HumanBodyBones orTo;  // used when `to` is unmapped; equal to `to` when there is no alternative

    // Upper arms, forearms, thighs, shins, spine and neck.
    static std::span<const LimbSegment> All();

    // The segment's world direction in the rig's body frame (so that rigs facing different ways compare);
    // nothing when an end is unmapped.
    std::optional<glm::vec3> Direction(const Avatar& avatar, const Transform& root) const;
};

}  // namespace engine
