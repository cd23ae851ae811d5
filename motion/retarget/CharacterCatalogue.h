#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "motion/retarget/ModelListItem.h"

namespace quorrix {

// The built-in catalogue: every entry of assets/catalogue/characters.json with its characters generated
// below `parent` (inactive, groups standing side by side), a drawn icon and its credit texts.
class CharacterCatalogue {
public:
    static std::filesystem::path DefaultFile();
    // Nothing (with the reason in `error`) when the file is missing or malformed; builds nothing then.
    static std::optional<std::vector<ModelListItem>> Build(engine::Transform& parent, const std::filesystem::path& file,
                                                           std::string* error = nullptr);
};

}  // namespace quorrix
