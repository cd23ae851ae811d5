#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/AssetLoaderExtended.h"

namespace quorrix {

// The character file of a model package: one self-contained model (binary glTF or FBX, read by the model
// importer) that is the bundle's one template, named like the file.
class AssetBundle {
public:
    // Fails when the file is not a regular file, not one of those formats, or names files outside itself.
    static engine::Result<std::shared_ptr<AssetBundle>> LoadFromFile(const std::filesystem::path& path);

    const std::string& name() const { return name_; }
    // A new instance of the template in the scene, with a humanoid avatar when its skeleton is a human one and
    // spring bones on the chains it names (SpringChains).
    engine::Result<engine::SceneObject*> Instantiate(const std::string& templateName,
                                                     engine::Transform* parent = nullptr);

private:
    AssetBundle(std::string name, std::string modelFileName, std::filesystem::path folder,
                std::vector<std::uint8_t> bytes);

    std::string name_;
    std::string modelFileName_;
    std::filesystem::path folder_;
    std::vector<std::uint8_t> bytes_;
    AssetLoaderExtended loader_;
};

}  // namespace quorrix
