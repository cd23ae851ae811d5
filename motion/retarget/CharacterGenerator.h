#pragma once

#include "engine/scene/SceneObject.h"
#include "motion/retarget/CharacterParameters.h"

namespace quorrix {

// A catalogue character made in code: a humanoid skeleton with its avatar, and a skinned body mesh in the
// character's colour on the child object "Body"; a ponytail swings on spring bones.
class CharacterGenerator {
public:
    static engine::SceneObject* Build(const CharacterParameters& parameters, engine::Transform* parent = nullptr);
};

}  // namespace quorrix
