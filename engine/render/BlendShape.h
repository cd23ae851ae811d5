#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// A shape the mesh can blend towards (a closed eyelid, a smile): per vertex, how far it moves at full weight.
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaVertices;  // one per vertex of the mesh
    std::vector<glm::vec3> deltaNormals;   // empty or one per vertex
};

}  // namespace engine
