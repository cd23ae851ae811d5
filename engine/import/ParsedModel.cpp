#include "engine/import/ParsedModel.h"

#include <filesystem>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

namespace engine {
namespace {

constexpr unsigned kSteps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_LimitBoneWeights |
                            aiProcess_GenSmoothNormals | aiProcess_GlobalScale;

}  // namespace

ParsedModel::ParsedModel(const std::string& fileName, const ModelImporterOptions& options)
    : importer_(std::make_unique<Assimp::Importer>()) {
    const std::filesystem::path path(fileName);
    name_ = path.stem().string();
    folder_ = path.parent_path().string();
    importer_->SetPropertyFloat(AI_CONFIG_GLOBAL_SCALE_FACTOR_KEY, options.scaleFactor);
    // Skeleton-only files (BVH) would otherwise get a made-up mesh of their bones.
    importer_->SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
}

ParsedModel::~ParsedModel() = default;

Result<std::shared_ptr<ParsedModel>> ParsedModel::Checked(std::shared_ptr<ParsedModel> model,
                                                          const std::string& fileName) {
    if (model->scene_ && model->scene_->mRootNode) return model;
    const std::string reason = model->importer_->GetErrorString();
    return Fail("Could not import \"" + fileName + "\": " + (reason.empty() ? "the file holds no scene" : reason));
}

Result<std::shared_ptr<ParsedModel>> ParsedModel::FromFile(const std::string& path,
                                                           const ModelImporterOptions& options) {
    std::shared_ptr<ParsedModel> model(new ParsedModel(path, options));
    model->scene_ = model->importer_->ReadFile(path, kSteps);
    return Checked(std::move(model), path);
}

Result<std::shared_ptr<ParsedModel>> ParsedModel::FromMemory(std::span<const std::uint8_t> bytes,
                                                             const std::string& fileName,
                                                             const ModelImporterOptions& options) {
    std::shared_ptr<ParsedModel> model(new ParsedModel(fileName, options));
    model->folder_.clear();  // bytes have no folder of their own
    const std::string extension = std::filesystem::path(fileName).extension().string();
    const std::string hint = extension.empty() ? std::string() : extension.substr(1);
    if (!bytes.empty())
        model->scene_ = model->importer_->ReadFileFromMemory(bytes.data(), bytes.size(), kSteps, hint.c_str());
    return Checked(std::move(model), fileName);
}

}  // namespace engine
