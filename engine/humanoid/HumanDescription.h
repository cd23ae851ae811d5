#pragma once

#include <map>
#include <string>

#include "engine/humanoid/HumanBodyBones.h"

namespace engine {

// Which node (by its exact name) plays each human bone of a rig.
struct HumanDescription {
    std::map<HumanBodyBones, std::string> human;
};

}  // namespace engine
