#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/Transform.h"

namespace engine {

// Draws a mesh bent by bones: vertex = sum of weight x bone local-to-world x bind pose x mesh vertex.
// `bones[i]` pairs with `sharedMesh->bindposes[i]`; a missing or destroyed bone leaves its vertices where
// the renderer's own object puts them.
class SkinnedMeshRenderer final : public RendererComponent {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;

    bool PrepareDraw(DrawItem& item) override;

private:
    std::vector<glm::mat4> boneMatrices_;
};

}  // namespace engine
