#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/render/Primitives.h"

namespace engine {

class SceneObject;
class Transform;

// A scene object that draws one of the built-in shapes in its own plain colour.
class PrimitiveObject {
public:
    static SceneObject& Create(PrimitiveType type, std::string name, const glm::vec4& colour,
                               Transform* parent = nullptr);
};

}  // namespace engine
