/*
 * Turns one Assimp material into an engine material. Colour and opacity are read first; then a
 * base-colour or diffuse texture reference is resolved, embedded data before files on disk. A
 * texture that can't be had leaves a material with its colour alone, not a failure.
 */
#include "engine/import/MaterialBuilder.h"

#include <filesystem>
#include <span>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

std::shared_ptr<Texture2D> EmbeddedTexture(const aiTexture& texture) {
    // A height of zero marks a compressed image, and mWidth is then its size in bytes, not pixels.
    if (texture.mHeight == 0) {  // compressed bytes (PNG, JPEG)
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(texture.pcData);
        auto image = ImageCodec::Decode(std::span(bytes, texture.mWidth));
        if (!image) {
            Log::Warning("Embedded texture " + std::string(texture.mFilename.C_Str()) + " skipped: " + image.error());
            return nullptr;
        }
        return std::make_shared<Texture2D>(std::move(*image));
    }
    Image image(static_cast<int>(texture.mWidth), static_cast<int>(texture.mHeight));
    // Raw texels are written as four channels each in RGBA order, so texel 5 fills pixels[20] to
    // pixels[23].
    for (unsigned i = 0; i < texture.mWidth * texture.mHeight; ++i) {
        const aiTexel& t = texture.pcData[i];
        image.pixels[i * 4] = t.r;
        image.pixels[i * 4 + 1] = t.g;
        image.pixels[i * 4 + 2] = t.b;
        image.pixels[i * 4 + 3] = t.a;
    }
    return std::make_shared<Texture2D>(std::move(image));
}

std::shared_ptr<Texture2D> ExternalTexture(const std::string& reference, const std::string& modelFolder,
                                           const std::string& basePath) {
    // Folders in the reference are dropped: "textures/skin.png" is looked up as "skin.png".
    const std::filesystem::path fileName = std::filesystem::path(reference).filename();
    if (fileName.empty()) return nullptr;
    // The model's own folder wins over the base path. The first regular file found settles the
    // search, even if it then fails to load.
    for (const std::string& folder : {modelFolder, basePath}) {
        if (folder.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / fileName;
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        return Texture2D::Load(candidate.string()).value_or(nullptr);  // the reason is in the log already
    }
    Log::Warning("Texture " + fileName.string() + " not found beside the model");
    return nullptr;
}

}  // namespace

std::shared_ptr<Material> BuildMaterial(const aiScene& scene, const aiMaterial& source, const std::string& modelFolder,
                                        const std::string& basePath, std::vector<std::shared_ptr<Texture>>& textures) {
    auto material = std::make_shared<Material>();
    aiString name;
    if (source.Get(AI_MATKEY_NAME, name) == AI_SUCCESS) material->name = name.C_Str();
    aiColor4D color(1.0f, 1.0f, 1.0f, 1.0f);
    // White stays in place when the material has neither colour.
    if (source.Get(AI_MATKEY_BASE_COLOR, color) != AI_SUCCESS) source.Get(AI_MATKEY_COLOR_DIFFUSE, color);
    float opacity = 1.0f;
    source.Get(AI_MATKEY_OPACITY, opacity);
    // Both sources of transparency count: alpha 0.8 with opacity 0.5 gives 0.4, which marks the
    // material transparent.
    material->color = glm::vec4(color.r, color.g, color.b, color.a * opacity);
    material->transparent = material->color.a < 1.0f;

    aiString path;
    if (source.GetTexture(aiTextureType_BASE_COLOR, 0, &path) != AI_SUCCESS &&
        source.GetTexture(aiTextureType_DIFFUSE, 0, &path) != AI_SUCCESS)
        return material;
    std::shared_ptr<Texture2D> texture;
    if (const aiTexture* embedded = scene.GetEmbeddedTexture(path.C_Str()))
        texture = EmbeddedTexture(*embedded);
    else
        texture = ExternalTexture(path.C_Str(), modelFolder, basePath);
    if (texture) {
        material->mainTexture = texture;
        textures.push_back(texture);
    }
    return material;
}

}  // namespace engine
