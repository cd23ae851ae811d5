#pragma once

#include "engine/anim/AnimationWrapMode.h"

namespace engine {

// What an import builds. A fresh record holds the defaults.
struct ModelImporterOptions {
    AnimationWrapMode animationWrapMode = AnimationWrapMode::Once;
    // On: the clips go to an Animation component on the root; off: to an Animator's controller.
    bool useLegacyAnimations = false;
    // The Animation component plays its default clip by itself.
    bool autoPlayAnimations = true;
    bool importMeshes = true;
    bool importMaterials = true;  // materials and textures
    bool importCameras = false;
    bool importLights = false;
    // Meshes that share a node become one mesh (with the first one's material).
    bool combineMeshes = false;
    // On top of the file's own unit (files in centimetres come out in metres either way).
    float scaleFactor = 1.0f;
    // The root gets an AssetUnloader holding the meshes, materials, textures and clips made for it, so
    // that they go away with the object; otherwise the loader keeps them.
    bool addAssetUnloader = false;
};

}  // namespace engine
