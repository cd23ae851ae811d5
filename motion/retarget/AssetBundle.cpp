/*
 * Loads a character model into memory, then builds scene instances from those bytes. LoadFromFile
 * tells the format from the leading bytes, checks the URIs of a binary glTF and hands the importer
 * a file name with the matching extension. Instantiate imports the kept bytes anew on each call,
 * then adds spring chains and, where the skeleton allows it, a humanoid avatar. Read and format
 * errors come back as results, while a missing humanoid skeleton is only logged.
 */
#include "motion/retarget/AssetBundle.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/humanoid/AvatarBuilder.h"
#include "engine/humanoid/HumanBoneMapper.h"
#include "motion/retarget/SpringChains.h"

namespace quorrix {

namespace {

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// The caller must make sure that four bytes exist from `at`. Each byte is widened before its
// shift, so a high last byte cannot reach a sign bit. The bytes 10 02 00 00 (hex) give 0x210,
// which is 528.
std::uint32_t ReadLittleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// A binary glTF may name buffers and pictures by URI. A package holds no files but its own three, so any
// URI other than inline data would reach outside the bundle.
engine::Status CheckGlbSelfContained(const std::vector<std::uint8_t>& bytes) {
    // The file header takes 12 bytes and the first chunk's own header 8: its length is at offset
    // 12, its type at 16 and its content from 20.
    constexpr std::size_t kHeader = 12;
    constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
    if (bytes.size() < kHeader + 8) return engine::Fail("the binary glTF is truncated");
    const std::uint32_t jsonLength = ReadLittleEndian32(bytes, kHeader);
    // The size check above keeps this subtraction from wrapping below zero. Comparing the length
    // with what remains, rather than adding to it, also avoids overflow for a huge length.
    if (ReadLittleEndian32(bytes, kHeader + 4) != kJsonChunk || jsonLength > bytes.size() - kHeader - 8)
        return engine::Fail("the binary glTF is truncated");
    const auto* json = reinterpret_cast<const char*>(bytes.data() + kHeader + 8);
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so fails the next test.
    const nlohmann::json document = nlohmann::json::parse(json, json + jsonLength, nullptr, false);
    if (!document.is_object()) return engine::Fail("the binary glTF holds no readable JSON");
    for (const char* list : {"buffers", "images"}) {
        const auto entries = document.find(list);
        if (entries == document.end() || !entries->is_array()) continue;
        for (const auto& entry : *entries) {
            // A buffer without a URI is normal: its data lies in the binary chunk of the same
            // file.
            if (!entry.is_object() || !entry.contains("uri")) continue;
            const auto& uri = entry["uri"];
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; "data:" further inside a path does not count.
            if (!uri.is_string() || uri.get<std::string>().rfind("data:", 0) != 0)
                return engine::Fail("the bundle names a file outside itself");
        }
    }
    return {};
}

// The file name the importer is told, from what the bytes are.
engine::Result<std::string> ModelFileName(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // The content decides, not the extension on disk: a binary glTF stored as "hero.bin" is
    // announced as "hero.bin.glb".
    if (StartsWith(bytes, "glTF")) {
        if (auto selfContained = CheckGlbSelfContained(bytes); !selfContained)
            return engine::Fail(selfContained.error());
        return name + ".glb";
    }
    if (StartsWith(bytes, "Kaydara FBX Binary") || StartsWith(bytes, "; FBX")) return name + ".fbx";
    return engine::Fail("it is neither a binary glTF nor an FBX model");
}

}  // namespace

AssetBundle::AssetBundle(std::string name, std::string modelFileName, std::filesystem::path folder,
                         std::vector<std::uint8_t> bytes)
    : name_(std::move(name)),
      modelFileName_(std::move(modelFileName)),
      folder_(std::move(folder)),
      bytes_(std::move(bytes)) {}

engine::Result<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFile(const std::filesystem::path& path) {
    auto bytes = engine::RegularFile::Read(path.string());
    if (!bytes) return engine::Fail("Cannot load bundle " + path.string() + ": " + bytes.error());
    const std::string name = path.filename().string();
    auto modelFileName = ModelFileName(name, *bytes);
    if (!modelFileName) return engine::Fail("Cannot load bundle " + path.string() + ": " + modelFileName.error());
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<AssetBundle>(
        new AssetBundle(name, std::move(*modelFileName), path.parent_path(), std::move(*bytes)));
}

engine::Result<engine::SceneObject*> AssetBundle::Instantiate(const std::string& templateName,
                                                              engine::Transform* parent) {
    // The bundle has a single template, so the name serves only as a check against asking the
    // wrong bundle.
    if (templateName != name_) return engine::Fail("Bundle " + name_ + " holds no template " + templateName);
    engine::ModelImporterOptions options;
    options.addAssetUnloader = true;
    // Pictures the model names are looked for in the package folder only.
    auto root = loader_.LoadFromMemory(bytes_, modelFileName_, folder_.string(), &options, parent);
    if (!root) return root;
    engine::SceneObject& character = **root;
    character.SetName(name_);
    // Added before the avatar is attempted, so a character without a human skeleton gets its
    // spring chains too.
    SpringChains::Add(character);
    auto avatar = engine::AvatarBuilder::BuildHumanAvatar(character.transform(),
                                                          engine::HumanBoneMapper::Guess(character.transform()));
    if (!avatar) {
        engine::Log::Warning("Bundle " + name_ + " has no humanoid skeleton: " + avatar.error());
        // Still a success: the caller receives a character to which no avatar was assigned.
        return root;
    }
    // The imported root may already carry an animator, which is reused so that the avatar does not
    // land on a second one.
    auto* animator = character.GetComponent<engine::Animator>();
    if (!animator) animator = character.AddComponent<engine::Animator>();
    animator->avatar = *avatar;
    return root;
}

}  // namespace quorrix
