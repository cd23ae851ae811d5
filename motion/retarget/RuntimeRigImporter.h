#pragma once

#include <memory>
#include <string>

#include "common/RigType.h"
#include "engine/scene/Behaviour.h"
#include "motion/retarget/AssetLoaderExtended.h"

namespace quorrix {

// Imports a skeleton file from the read-only assets folder in the background when first active and makes
// it the animation source of the retargeter on the same object.
class RuntimeRigImporter : public engine::Behaviour {
public:
    std::string rigPath;  // relative to the assets folder, or absolute
    RigType rigType = RigType::Legacy;

    // The options every scan and skeleton import uses: loop, legacy clips, no meshes, no materials, unloader.
    static engine::ModelImporterOptions SkeletonImportOptions();

protected:
    void OnStart() override;

private:
    std::unique_ptr<AssetLoaderExtended> loader;
};

}  // namespace quorrix
