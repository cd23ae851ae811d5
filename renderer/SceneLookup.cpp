/*
 * Both lookups walk the engine's whole object list and pass over objects that are dead, scheduled
 * for destruction or inactive.
 */
#include "renderer/SceneLookup.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

engine::SceneObject* SceneLookup::Find(std::string_view name) {
    // With duplicate names the first in list order wins.
    for (const auto& object : engine::Lifecycle::Objects())
        if (object->IsAlive() && !object->IsDestroyScheduled() && object->activeInHierarchy() && object->name() == name)
            return object.get();
    return nullptr;
}

// Keeps list order and returns an empty vector when nothing matches.
std::vector<engine::SceneObject*> SceneLookup::FindWithTag(std::string_view tag) {
    std::vector<engine::SceneObject*> found;
    for (const auto& object : engine::Lifecycle::Objects())
        if (object->IsAlive() && !object->IsDestroyScheduled() && object->activeInHierarchy() && object->tag() == tag)
            found.push_back(object.get());
    return found;
}

}  // namespace quorrix
