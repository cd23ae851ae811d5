#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// One mesh to draw with one material. A skinned item carries its bone matrices (bone local-to-world times
// bind pose) and ignores `model`.
struct DrawItem {
    Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    const std::vector<glm::mat4>* boneMatrices = nullptr;
    bool castsShadows = true;
    // False for a caster the camera does not show: it throws its shadow on what the camera does show.
    bool seen = true;
    // Seen, but into the depth buffer only: its colours are already there.
    bool depthOnly = false;
};

}  // namespace engine
