#pragma once

#include "engine/scene/Transform.h"

namespace engine {

// How many ancestors a node has.
inline int NodeDepth(const Transform& node) {
    int depth = 0;
    for (const Transform* t = node.parent(); t; t = t->parent()) ++depth;
    return depth;
}

}  // namespace engine
