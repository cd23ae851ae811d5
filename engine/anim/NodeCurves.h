#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Keyframe.h"

namespace engine {

// The animated local position, rotation and scale of one node, named by its slash-separated path below the
// animated root ("" is the root itself). An empty curve leaves that part of the node alone.
struct NodeCurves {
    std::string path;
    std::vector<Keyframe<glm::vec3>> position;
    std::vector<Keyframe<glm::quat>> rotation;
    std::vector<Keyframe<glm::vec3>> scale;
};

}  // namespace engine
