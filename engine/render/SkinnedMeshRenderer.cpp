#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/matrix.hpp>

namespace engine {

bool SkinnedMeshRenderer::PrepareDraw(DrawItem& item) {
    if (!sharedMesh || !sharedMaterial) return false;
    const glm::mat4& own = transform().LocalToWorld();
    item.mesh = sharedMesh.get();
    item.material = sharedMaterial.get();
    item.model = own;
    item.boneMatrices = nullptr;
    if (!sharedMesh->skinned()) return true;

    const std::vector<glm::mat4>& bindposes = sharedMesh->bindposes;
    boneMatrices_.resize(bindposes.size());
    for (std::size_t i = 0; i < bindposes.size(); ++i) {
        Transform* bone = i < bones.size() ? bones[i].get() : nullptr;
        boneMatrices_[i] = bone ? bone->LocalToWorld() * bindposes[i] : own;
    }
    item.boneMatrices = &boneMatrices_;
    return true;
}

}  // namespace engine
