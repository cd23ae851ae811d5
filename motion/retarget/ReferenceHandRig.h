#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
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
    // Fails when the file is missing or malformed, and builds nothing then.
    static engine::Result<ReferenceHandRig> Build(engine::Transform* parent, const std::filesystem::path& file);
};

}  // namespace quorrix
