/*
 * Sorts the three files of a package folder by extension into bundle path, thumbnail and metadata.
 */
#include "motion/retarget/ModelPackage.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace quorrix {

void ModelPackage::SetPath(const std::string& path) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        if (!entry.is_directory(error)) files.push_back(entry.path());
    // Subfolders were left out of the list, so three files beside one subfolder pass, while two or
    // four files fail.
    if (error || files.size() != 3) {
        engine::Log::Warning("Path does not contain all bundle files");
        return;
    }
    // Set only after the count check, so a rejected folder leaves every field as it was.
    outputPath = path;
    for (const auto& file : files) {
        const std::string extension = file.extension().string();
        // The extension match is exact, and a file of another type is passed over without a
        // warning.
        if (extension.empty()) {
            bundlePath = file.string();
        } else if (extension == ".png") {
            // The reason a picture cannot be read is logged by the loader; the package keeps no thumbnail.
            thumbnailTexture = engine::Texture2D::Load(file.string()).value_or(nullptr);
        } else if (extension == ".json") {
            const auto bytes = engine::RegularFile::Read(file.string());
            if (!bytes) {
                engine::Log::Warning("Cannot read " + file.string() + ": " + bytes.error());
                // An unreadable record costs only the metadata; the loop goes on to the remaining
                // files.
                continue;
            }
            metaData =
                ModelMetadata::FromJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        }
    }
}

}  // namespace quorrix
