/*
 * Runs Assimp's exporter on a scene and returns the bytes, turning both an exception and a null
 * result into a failure that names the format by `what`.
 */
#include "motion/demo/SceneExport.h"

#include <exception>

#include <assimp/Exporter.hpp>

namespace quorrix {

engine::Result<std::string> ExportSceneBytes(const aiScene& scene, const char* formatId, const std::string& what) {
    Assimp::Exporter exporter;
    const aiExportDataBlob* blob = nullptr;
    try {
        blob = exporter.ExportToBlob(&scene, formatId);
    } catch (const std::exception& e) {
        return engine::Fail("the " + what + " exporter failed: " + e.what());
    }
    if (!blob) return engine::Fail("the " + what + " exporter failed: " + exporter.GetErrorString());
    // The blob belongs to the exporter, so it is copied before that is destroyed. The explicit
    // size keeps zero bytes in binary formats.
    return std::string(static_cast<const char*>(blob->data), blob->size);
}

}  // namespace quorrix
