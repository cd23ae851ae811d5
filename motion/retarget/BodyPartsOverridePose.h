#pragma once

#include <string>
#include <vector>

#include "motion/retarget/TransformMapItem.h"

namespace quorrix {

// A named hand pose: one reference node per finger item, in the hand list's order.
class BodyPartsOverridePose {
public:
    std::string idName;
    std::vector<TransformMapItem> transformMapItems;
};

}  // namespace quorrix
