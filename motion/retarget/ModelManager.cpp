/*
 * Turns the subfolders of the persistent data's model folder into ModelPackage objects and hands
 * each one to the subscribers of OnCreatePackage. The manager keeps no list, so a subscriber must
 * be attached before Initialize.
 */
#include "motion/retarget/ModelManager.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"

namespace quorrix {

void ModelManager::Initialize() {
    bundlePath = (engine::AppFolders::PersistentData() / "bundles" / "models").string();
    std::error_code error;
    std::filesystem::create_directories(bundlePath, error);
    if (error) engine::Log::Warning("Cannot make the model packages folder " + bundlePath + ": " + error.message());
    ListModels();
}

void ModelManager::ListModels() {
    std::error_code error;
    // A folder that cannot be opened yields an end iterator, so the loop body never runs.
    for (const auto& entry : std::filesystem::directory_iterator(bundlePath, error))
        if (entry.is_directory(error)) CreateModelPackage(entry.path().string());
}

void ModelManager::CreateModelPackage(const std::string& path) {
    auto package = std::make_shared<ModelPackage>();
    package->SetPath(path);
    // A package is announced even when SetPath turned the folder down; its paths are then empty.
    if (OnCreatePackage.HasSubscribers()) OnCreatePackage.Invoke(package);
}

}  // namespace quorrix
