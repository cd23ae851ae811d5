/*
 * Finds a scene's roots by walking every object Lifecycle owns, so the cost grows with the objects
 * of all scenes together.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"

namespace engine {

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : Lifecycle::Objects())
        if (object->IsAlive() && object->scene() == this && !object->transform().parent()) roots.push_back(object.get());
    return roots;
}

}  // namespace engine
