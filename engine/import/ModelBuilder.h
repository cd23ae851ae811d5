#pragma once

#include <functional>
#include <memory>
#include <string>

#include <assimp/scene.h>

#include "engine/anim/AnimationClip.h"
#include "engine/import/ImportedAssets.h"
#include "engine/import/ModelImporterOptions.h"

namespace engine {

class SceneObject;
class Transform;

// The build phase of an import (main thread): scene objects named and nested as the file's nodes, with
// meshes, materials, cameras, lights and clips as the options ask. `clipCreated` hears of each clip.
struct ModelBuildRequest {
    const aiScene* scene = nullptr;
    std::string name;         // the root object's name
    std::string modelFolder;  // where external textures are looked for first
    std::string basePath;
    ModelImporterOptions options;
    Transform* wrapper = nullptr;  // the parent of the root, if any
    std::function<void(int, const std::shared_ptr<AnimationClip>&)> clipCreated;
};

SceneObject* BuildModel(const ModelBuildRequest& request, ImportedAssets& assets);

}  // namespace engine
