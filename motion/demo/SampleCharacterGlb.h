#pragma once

#include <string>

#include "engine/core/Result.h"
#include "motion/retarget/CharacterParameters.h"

namespace quorrix {

// The bytes of a binary glTF holding the generated catalogue character of those parameters: its skeleton at
// rest, its skinned body and its colour. Fails when the exporter fails.
engine::Result<std::string> ExportSampleCharacterGlb(const CharacterParameters& parameters);

}  // namespace quorrix
