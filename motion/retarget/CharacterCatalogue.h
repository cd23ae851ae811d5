#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "motion/retarget/ModelListItem.h"

namespace quorrix {

// The built-in catalogue: every entry of assets/catalogue/characters.json with its characters generated
// below `parent` (inactive, groups standing side by side), a drawn icon and its credit texts.
class CharacterCatalogue {
public:
    static std::filesystem::path DefaultFile();
    // Fails when the file is missing or malformed, and builds nothing then.
    static engine::Result<std::vector<ModelListItem>> Build(engine::Transform& parent,
                                                            const std::filesystem::path& file);
};

}  // namespace quorrix
