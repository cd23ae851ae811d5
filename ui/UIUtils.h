#pragma once

#include <glm/vec2.hpp>

namespace engine {
class RawImage;
class RectTransform;
}  // namespace engine

namespace quorrix {

class UIUtils {
public:
    // Fits the image into `parent` (by default the nearest rectangle from its own object up), keeping the
    // texture's aspect ratio and leaving `padding` (a fraction) of the width free; a rotation of 90 degrees
    // swaps the parent's sides. Without a texture the image shrinks to nothing. Gives the image's size delta.
    static glm::vec2 SizeToParent(engine::RawImage& image, float padding, engine::RectTransform* parent = nullptr);
};

}  // namespace quorrix
