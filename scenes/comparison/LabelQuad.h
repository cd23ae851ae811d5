#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/SceneObject.h"

namespace quorrix {

// A flat label in the scene: `text` drawn on a quad `height` units tall, below `parent`.
engine::SceneObject& LabelQuad(const std::string& name, const std::string& text, float height, glm::vec3 color,
                               engine::Transform* parent = nullptr);

}  // namespace quorrix
