#pragma once

#include <memory>

#include "engine/core/Result.h"
#include "engine/humanoid/Avatar.h"
#include "engine/humanoid/HumanDescription.h"

namespace engine {

class Transform;

class AvatarBuilder {
public:
    // A humanoid avatar of the rig below root, with its T-pose reference taken from the rig's current pose:
    // spine and neck turned upright, arms straight out to the sides, legs straight down, feet facing forward
    // (so an A-pose bind becomes a T-pose). The rig is left as it was. Fails, naming every required bone that
    // is unmapped or missing, when it cannot be placed, or when the rig has no clear up and sideways direction.
    static Result<std::shared_ptr<Avatar>> BuildHumanAvatar(Transform& root, const HumanDescription& description);
    // An avatar that describes no human body, for generic rigs.
    static std::shared_ptr<Avatar> BuildGenericAvatar();
};

}  // namespace engine
