#pragma once

#include <memory>
#include <string>
#include <vector>

#include <assimp/scene.h>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

// An Assimp material as ours: base colour, opacity and the base-colour texture. Textures come from the file
// itself or, for external ones, by file name alone from the model's folder or the base path (a name in the
// file never reaches elsewhere). Textures made are added to `textures`.
std::shared_ptr<Material> BuildMaterial(const aiScene& scene, const aiMaterial& material,
                                        const std::string& modelFolder, const std::string& basePath,
                                        std::vector<std::shared_ptr<Texture>>& textures);

}  // namespace engine
