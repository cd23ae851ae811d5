/*
 * Fills a draw item from the object's mesh, material and world matrix; its raw pointers are valid
 * only while the mesh and material live.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

bool MeshRenderer::PrepareDraw(DrawItem& item) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || !sharedMaterial) return false;
    item.mesh = filter->mesh.get();
    item.material = sharedMaterial.get();
    item.model = transform().LocalToWorld();
    item.boneMatrices = nullptr;
    return true;
}

}  // namespace engine
