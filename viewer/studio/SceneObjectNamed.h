#pragma once

#include <string_view>

#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

// The first live object active in the hierarchy with this name, among the loaded scenes; the studio finds
// a few of its scene objects this way.
inline engine::SceneObject* SceneObjectNamed(std::string_view name) {
    for (const auto& object : engine::Lifecycle::Objects())
        if (object->IsAlive() && object->activeInHierarchy() && object->name() == name) return object.get();
    return nullptr;
}

}  // namespace quorrix
