/*
 * Checks a file's bytes against the format its extension names, before an importer sees them. The
 * extension is lower-cased first, so it picks the same test in any case: a header token search for
 * fbx and bvh, a magic number for glb, a JSON parse for gltf.
 */
#include "engine/import/FormatSignature.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The importers look for their token in the first bytes, lower-cased, with NULs dropped.
bool HeaderHolds(std::span<const std::uint8_t> bytes, std::string_view token) {
    // Dropping zero bytes lets a token stored as two-byte characters match as well.
    std::string header;
    for (std::uint8_t byte : bytes.first(std::min<std::size_t>(bytes.size(), 200)))
        if (byte != 0) header += static_cast<char>(std::tolower(byte));
    return header.find(token) != std::string::npos;
}

bool IsGltfText(std::span<const std::uint8_t> bytes) {
    // With exceptions turned off, malformed JSON gives a discarded value, which is_object()
    // rejects.
    const nlohmann::json document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!document.is_object()) return false;
    const auto asset = document.find("asset");
    return asset != document.end() && asset->is_object() && asset->contains("version");
}

bool IsGlb(std::span<const std::uint8_t> bytes) { return bytes.size() >= 12 && std::memcmp(bytes.data(), "glTF", 4) == 0; }

}  // namespace

Status CheckFormatSignature(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    std::string extension = std::filesystem::path(fileName).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool looksRight = true;
    if (extension == ".fbx") looksRight = HeaderHolds(bytes, "fbx");
    else if (extension == ".bvh") looksRight = HeaderHolds(bytes, "hierarchy");
    else if (extension == ".glb") looksRight = IsGlb(bytes);
    else if (extension == ".gltf") looksRight = IsGltfText(bytes);
    if (looksRight) return {};
    // Only the four known extensions can fail, so there is a leading dot for substr(1) to drop.
    return Fail("the file is not a " + extension.substr(1) + " file");
}

}  // namespace engine
