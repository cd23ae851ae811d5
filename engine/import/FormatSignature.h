#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

// Whether bytes named with one of the formats we load (fbx, gltf, glb, bvh) look like that format, the way the
// format's importer itself tells. A file its own importer would not take is refused here: the importer library
// would otherwise try every other format's reader on it, and one of those reads past the end of short inputs.
// Other extensions pass unchecked.
Status CheckFormatSignature(std::span<const std::uint8_t> bytes, std::string_view fileName);

}  // namespace engine
