#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/import/ModelImporterOptions.h"

struct aiScene;
namespace Assimp {
class Importer;
}

namespace engine {

// The import phase: a file parsed by Assimp, touching nothing else, so it may run on a worker thread.
class ParsedModel {
public:
    static std::shared_ptr<ParsedModel> FromFile(const std::string& path, const ModelImporterOptions& options);
    // `fileName` tells the format by its extension.
    static std::shared_ptr<ParsedModel> FromMemory(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                                   const ModelImporterOptions& options);
    ~ParsedModel();

    // Null when the data could not be read; error() says why.
    const aiScene* scene() const { return scene_; }
    const std::string& error() const { return error_; }
    // The file's name without folder and extension, and its folder.
    const std::string& name() const { return name_; }
    const std::string& folder() const { return folder_; }

private:
    ParsedModel(const std::string& fileName, const ModelImporterOptions& options);
    void Check(const std::string& fileName);

    std::unique_ptr<Assimp::Importer> importer_;
    const aiScene* scene_ = nullptr;
    std::string error_;
    std::string name_;
    std::string folder_;
};

}  // namespace engine
