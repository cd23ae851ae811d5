#include "engine/import/ParsedModel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <sys/stat.h>

#include "engine/core/RegularFile.h"
#include "engine/core/WholeNumber.h"
#include "engine/import/FormatSignature.h"

namespace engine {
namespace {

constexpr unsigned kSteps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_LimitBoneWeights |
                            aiProcess_GenSmoothNormals | aiProcess_GlobalScale;

// Far beyond any rig or take, yet small enough that a file claiming more fails at once instead of after minutes.
constexpr std::uint64_t kMaxBvhJoints = 1024;
constexpr std::uint64_t kMaxBvhChannelsPerJoint = 6;
constexpr std::uint64_t kMaxBvhFrames = 1'000'000;

// Assimp's own files, read only when they are regular files: a FIFO or a device named by a model (or being
// the model) would block the import for ever. The model's bytes, already read, are served from memory.
class RegularFilesOnly : public Assimp::DefaultIOSystem {
public:
    RegularFilesOnly(std::string modelPath, std::shared_ptr<const std::vector<std::uint8_t>> modelBytes)
        : modelPath_(std::move(modelPath)), modelBytes_(std::move(modelBytes)) {}

    // The default opens the file to see whether it exists, which blocks on a FIFO.
    bool Exists(const char* file) const override {
        struct stat status {};
        return ::stat(file, &status) == 0;
    }

    Assimp::IOStream* Open(const char* file, const char* mode) override {
        if (std::strpbrk(mode, "wa+") != nullptr) return nullptr;  // importing never writes
        if (modelBytes_ && file == modelPath_) return new Assimp::MemoryIOStream(modelBytes_->data(), modelBytes_->size());
        const auto bytes = RegularFile::Read(file);
        if (!bytes) return nullptr;
        auto* copy = new std::uint8_t[bytes->size()];
        std::copy(bytes->begin(), bytes->end(), copy);
        return new Assimp::MemoryIOStream(copy, bytes->size(), true);
    }

private:
    std::string modelPath_;
    std::shared_ptr<const std::vector<std::uint8_t>> modelBytes_;
};

// The counts a BVH text claims, checked before Assimp reserves and reads for them.
Status CheckBvhCounts(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kStart = "HIERARCHY";
    const auto first = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t c) { return !std::isspace(c); });
    if (static_cast<std::size_t>(bytes.end() - first) < kStart.size() || !std::equal(kStart.begin(), kStart.end(), first))
        return {};
    const std::string text(first + static_cast<std::ptrdiff_t>(kStart.size()), bytes.end());
    std::istringstream in(text);
    std::string token;
    std::uint64_t joints = 0;
    std::uint64_t channels = 0;
    while (in >> token && token != "MOTION") {
        if (token == "ROOT" || token == "JOINT") {
            if (++joints > kMaxBvhJoints)
                return Fail("the file has more than " + std::to_string(kMaxBvhJoints) + " joints");
        } else if (token == "CHANNELS" && in >> token) {
            const auto count = ParseWholeNumber<std::uint64_t>(token);
            if (count && *count > kMaxBvhChannelsPerJoint)
                return Fail("a joint claims " + token + " channels, more than " +
                            std::to_string(kMaxBvhChannelsPerJoint));
            channels += count.value_or(0);
        }
    }
    if (!(in >> token) || token != "Frames:" || !(in >> token)) return {};
    const auto frames = ParseWholeNumber<std::uint64_t>(token);
    if (!frames) return {};
    if (*frames > kMaxBvhFrames)
        return Fail("the file claims " + token + " frames, more than " + std::to_string(kMaxBvhFrames));
    // Each value takes at least a digit and a separator.
    const std::streamoff at = in.tellg();  // -1 at the end of the text
    const std::uint64_t left = at < 0 ? 0 : static_cast<std::uint64_t>(text.size()) - static_cast<std::uint64_t>(at);
    if (*frames * channels > left / 2 + 1)
        return Fail("the file claims " + token + " frames, more than the file holds");
    return {};
}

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

Result<std::shared_ptr<ParsedModel>> ParsedModel::Parse(std::shared_ptr<ParsedModel> model,
                                                        std::span<const std::uint8_t> bytes,
                                                        const std::string& fileName,
                                                        const std::function<const aiScene*()>& read) {
    if (const Status format = CheckFormatSignature(bytes, fileName); !format)
        return Fail("Could not import \"" + fileName + "\": " + format.error());
    if (const Status counts = CheckBvhCounts(bytes); !counts)
        return Fail("Could not import \"" + fileName + "\": " + counts.error());
    model->scene_ = read();
    return Checked(std::move(model), fileName);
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
    auto bytes = RegularFile::Read(path);
    if (!bytes) return Fail("Could not import \"" + path + "\": " + bytes.error());
    const auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    std::shared_ptr<ParsedModel> model(new ParsedModel(path, options));
    if (shared->empty()) return Checked(std::move(model), path);  // nothing for the importer to read
    // Read through the path, not from memory, so that files beside the model (textures, buffers) are found.
    model->importer_->SetIOHandler(new RegularFilesOnly(path, shared));
    Assimp::Importer& importer = *model->importer_;
    return Parse(std::move(model), *shared, path, [&] { return importer.ReadFile(path, kSteps); });
}

Result<std::shared_ptr<ParsedModel>> ParsedModel::FromMemory(std::span<const std::uint8_t> bytes,
                                                             const std::string& fileName,
                                                             const ModelImporterOptions& options) {
    std::shared_ptr<ParsedModel> model(new ParsedModel(fileName, options));
    model->folder_.clear();  // bytes have no folder of their own
    const std::string extension = std::filesystem::path(fileName).extension().string();
    const std::string hint = extension.empty() ? std::string() : extension.substr(1);
    if (bytes.empty()) return Checked(std::move(model), fileName);
    model->importer_->SetIOHandler(new RegularFilesOnly({}, nullptr));
    Assimp::Importer& importer = *model->importer_;
    return Parse(std::move(model), bytes, fileName,
                 [&] { return importer.ReadFileFromMemory(bytes.data(), bytes.size(), kSteps, hint.c_str()); });
}

}  // namespace engine
