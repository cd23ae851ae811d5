/*
 * Shared-ownership lists that the model building code appends to while it runs, so that its caller
 * can reach or keep the results afterwards.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// Everything one import created besides scene objects.
struct ImportedAssets {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<AnimationClip>> clips;
};

}  // namespace engine
