#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Texture2D.h"
#include "motion/retarget/ModelMetadata.h"

namespace quorrix {

// One model package folder: its character bundle, thumbnail and metadata.
class ModelPackage {
public:
    std::string bundlePath;
    std::optional<ModelMetadata> metaData;
    std::string outputPath;

    const std::string& BundlePath() const { return bundlePath; }
    const std::string& OutputPath() const { return outputPath; }
    const std::shared_ptr<engine::Texture2D>& ThumbnailTexture() const { return thumbnailTexture; }
    void SetThumbnailTexture(std::shared_ptr<engine::Texture2D> texture) { thumbnailTexture = std::move(texture); }

    // Reads the folder, which must hold exactly three files: the bundle (no extension), a ".png" thumbnail
    // and a ".json" metadata record. Otherwise the package stays empty, with a warning.
    void SetPath(const std::string& path);

private:
    std::shared_ptr<engine::Texture2D> thumbnailTexture;
};

}  // namespace quorrix
