/*
 * Colours the floor and its dots by looking them up by name or tag at each call and writing to
 * their materials.
 */
#include "renderer/ColorControls.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "renderer/SceneLookup.h"

namespace quorrix {

namespace {

void Colour(engine::SceneObject* object, const glm::vec4& colour) {
    // A missing object, or one without a renderer, is passed over quietly.
    if (!object) return;
    if (auto* renderer = object->GetComponent<engine::RendererComponent>()) renderer->material().color = colour;
}

}  // namespace

void ColorControls::SetGroundColor() const { Colour(SceneLookup::Find("Floor"), ground); }

void ColorControls::SetDotsColor() const {
    for (engine::SceneObject* dot : SceneLookup::FindWithTag("Grid Square")) Colour(dot, dots);
}

}  // namespace quorrix
