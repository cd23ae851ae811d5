#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace engine {

// How a surface looks; shared by reference between renderers.
// Transparent surfaces blend by their alpha, write no depth and are drawn after the opaque ones, far to near.
// Unlit surfaces show their colour (times texture) without lights or ambient.
class Material {
public:
    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> mainTexture;
    bool transparent = false;
    bool unlit = false;

    Material() = default;
    explicit Material(glm::vec4 colour) : color(colour) {}
};

}  // namespace engine
