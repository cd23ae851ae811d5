#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "motion/retarget/BodyPartsOverridePose.h"
#include "motion/retarget/TransformMapItem.h"

namespace quorrix {

// The reference hand rig and its named poses as scene objects, built from assets/hands/reference_hand.json:
// one node per finger for the rig, and one copy of the finger nodes per pose, all in the same finger order.
struct ReferenceHandRig {
    engine::Ref<engine::SceneObject> root;
    std::vector<TransformMapItem> transformMapItemsHands;
    std::vector<BodyPartsOverridePose> bodyPartsOverridePoses;

    static std::filesystem::path DefaultFile();
    // Nothing (with the reason in `error`) when the file is missing or malformed; builds nothing then.
    static std::optional<ReferenceHandRig> Build(engine::Transform* parent, const std::filesystem::path& file,
                                                 std::string* error = nullptr);
};

}  // namespace quorrix
