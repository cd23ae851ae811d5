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
// the renderer's own object puts them. Blend-shape weights bend the mesh's own vertices first.
class SkinnedMeshRenderer final : public RendererComponent {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;

    int blendShapeCount() const { return sharedMesh ? static_cast<int>(sharedMesh->blendShapes.size()) : 0; }
    // Weight 0 (the mesh as it is) to 100 (the shape in full); an index the mesh does not have is ignored.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    bool PrepareDraw(DrawItem& item) override;

private:
    // The shared mesh with the weighted shapes added, made again only when a weight or the mesh changed.
    Mesh* Blended();

    std::vector<glm::mat4> boneMatrices_;
    std::vector<float> blendShapeWeights_;
    std::unique_ptr<Mesh> blended_;
    std::weak_ptr<Mesh> blendedFrom_;
    bool blendStale_ = true;
};

}  // namespace engine
