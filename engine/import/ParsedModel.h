#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Result.h"
#include "engine/import/ModelImporterOptions.h"

struct aiScene;
namespace Assimp {
class Importer;
}

namespace engine {

// The import phase: a file parsed by Assimp, touching nothing else, so it may run on a worker thread.
class ParsedModel {
public:
    // Both fail, naming the file, when the data holds no readable scene; a path names a regular file
    // (the model and the files beside it it names), never a FIFO or a device.
    static Result<std::shared_ptr<ParsedModel>> FromFile(const std::string& path, const ModelImporterOptions& options);
    // `fileName` tells the format by its extension.
    static Result<std::shared_ptr<ParsedModel>> FromMemory(std::span<const std::uint8_t> bytes,
                                                           const std::string& fileName,
                                                           const ModelImporterOptions& options);
    ~ParsedModel();

    const aiScene* scene() const { return scene_; }
    // The file's name without folder and extension, and its folder.
    const std::string& name() const { return name_; }
    const std::string& folder() const { return folder_; }

private:
    ParsedModel(const std::string& fileName, const ModelImporterOptions& options);
    // Refuses a BVH claiming absurd counts, then reads.
    static Result<std::shared_ptr<ParsedModel>> Parse(std::shared_ptr<ParsedModel> model,
                                                      std::span<const std::uint8_t> bytes, const std::string& fileName,
                                                      const std::function<const aiScene*()>& read);
    static Result<std::shared_ptr<ParsedModel>> Checked(std::shared_ptr<ParsedModel> model,
                                                        const std::string& fileName);

    std::unique_ptr<Assimp::Importer> importer_;
    const aiScene* scene_ = nullptr;
    std::string name_;
    std::string folder_;
};

}  // namespace engine
