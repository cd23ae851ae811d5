#pragma once

#include "engine/import/ImportedAssets.h"
#include "engine/scene/Component.h"

namespace engine {

// Holds an imported object's assets, so that they are released when the object is destroyed.
class AssetUnloader final : public Component {
public:
    ImportedAssets assets;
};

}  // namespace engine
