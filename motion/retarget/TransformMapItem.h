#pragma once

#include <string>

#include "engine/scene/Transform.h"

namespace quorrix {

// A pair of nodes: the reference is copied onto the destination.
class TransformMapItem {
public:
    engine::Ref<engine::Transform> referenceTransform;
    std::string referenceTransformName;
    engine::Ref<engine::Transform> destinationtransform;
    bool foundDestinationTransform = false;
};

}  // namespace quorrix
