/*
 * Builds a ready-to-draw primitive by creating a scene object, then giving it a mesh filter and a
 * mesh renderer.
 */
#include "renderer/PrimitiveObject.h"

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

engine::SceneObject& PrimitiveObject::Create(engine::PrimitiveType type, std::string name, const glm::vec4& colour,
                                             engine::Transform* parent) {
    engine::SceneObject& object = *engine::SceneObject::Create(std::move(name), parent);
    object.AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Get(type);
    // A new material is made per call, so recolouring one object's material leaves the other
    // primitives as they are.
    object.AddComponent<engine::MeshRenderer>()->sharedMaterial = std::make_shared<engine::Material>(colour);
    return object;
}

}  // namespace quorrix
