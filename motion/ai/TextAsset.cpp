/*
 * Reads a whole file into a shared, read-only asset with its bytes unchanged; a failed read passes
 * its reason on with the file's name, without the folder.
 */
#include "motion/ai/TextAsset.h"

#include "engine/core/RegularFile.h"

namespace quorrix {

engine::Result<std::shared_ptr<const TextAsset>> TextAsset::Load(const std::filesystem::path& file) {
    auto bytes = engine::RegularFile::Read(file.string());
    if (!bytes) return engine::Fail("Cannot read the text " + file.filename().string() + ": " + bytes.error());
    return std::make_shared<const TextAsset>(TextAsset{file.stem().string(), std::string(bytes->begin(), bytes->end())});
}

}  // namespace quorrix
