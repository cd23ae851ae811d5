/*
 * Makes a sprite that covers a whole texture.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Whole(std::string name, std::shared_ptr<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // A null texture leaves the rectangle empty. The size must be read before the pointer is moved
    // from below.
    if (texture)
        sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace engine
