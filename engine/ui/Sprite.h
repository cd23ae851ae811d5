#pragma once

#include "engine/ui/Rect.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

// A picture cut from a texture: its pixel rectangle (from the lower left) in that texture.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;

    static std::shared_ptr<Sprite> Whole(std::string name, std::shared_ptr<Texture> texture);
    glm::vec2 size() const { return rect.size(); }
};

}  // namespace engine
