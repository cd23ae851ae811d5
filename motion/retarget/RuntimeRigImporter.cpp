/*
 * Starts an asynchronous import of one skeleton file and, when it succeeds, hands the resulting
 * object to the retargeter beside this component. The loader is a member, so it is not destroyed
 * when OnStart returns with the import still under way.
 */
#include "motion/retarget/RuntimeRigImporter.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"

namespace quorrix {

engine::ModelImporterOptions RuntimeRigImporter::SkeletonImportOptions() {
    engine::ModelImporterOptions options;
    options.animationWrapMode = engine::AnimationWrapMode::Loop;
    options.useLegacyAnimations = true;
    options.importMeshes = false;
    options.importMaterials = false;
    options.addAssetUnloader = true;
    return options;
}

void RuntimeRigImporter::OnStart() {
    // An empty path means there is nothing to import, and no loader is created.
    if (rigPath.empty()) return;
    const std::filesystem::path assets = engine::AppFolders::Assets();
    const std::filesystem::path given(rigPath);
    const std::filesystem::path file = given.is_absolute() ? given : assets / given;
    loader = std::make_unique<AssetLoaderExtended>();
    const engine::ModelImporterOptions options = SkeletonImportOptions();
    // The callback captures this reference rather than `this`, so it can test whether the
    // component still exists before using it. The type and path are copied because OnStart's
    // locals may be gone by then.
    engine::Ref<RuntimeRigImporter> self(this);
    const RigType type = rigType;
    loader->LoadFromFileAsync(file.string(), assets.string(), &options, nullptr, [self, type, file](const engine::Result<engine::SceneObject*>& loaded) {
        // A failed import builds nothing: the retargeter keeps its current source.
        if (!loaded) {
            engine::Log::Error("The skeleton file " + file.filename().string() + " could not be imported");
            return;
        }
        if (!self) return;
        if (auto* retargeter = self->GetComponent<LiveHumanoidReTargetingMultipleTargets>())
            retargeter->SetAnimationSource(**loaded, type);
    });
}

}  // namespace quorrix
