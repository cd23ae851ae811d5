/*
 * Gives each object its own material but a mesh shared with others of its type, so recolouring one
 * leaves the rest alone while editing its mesh changes them all.
 */
#include "engine/render/PrimitiveObject.h"

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {

SceneObject& PrimitiveObject::Create(PrimitiveType type, std::string name, const glm::vec4& colour,
                                             Transform* parent) {
    SceneObject& object = *SceneObject::Create(std::move(name), parent);
    object.AddComponent<MeshFilter>()->mesh = Primitives::Get(type);
    object.AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(colour);
    return object;
}

}  // namespace engine
