#pragma once

#include "engine/import/AssetLoader.h"

namespace quorrix {

// The model loader of the viewers: with legacy clips on and auto-play off, the built root's legacy
// animation never starts by itself. A failed load builds nothing and fails; callers must check.
class AssetLoaderExtended : public engine::AssetLoader {
protected:
    void SetupAnimation(engine::SceneObject& root, const engine::ModelImporterOptions* options) override;
};

}  // namespace quorrix
