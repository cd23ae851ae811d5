#pragma once

#include <vector>

#include "engine/render/Image.h"
#include "motion/retarget/CharacterShape.h"

namespace quorrix {

// The picker icon of a catalogue entry: its characters drawn from the front, side by side, in their colours.
class CharacterThumbnail {
public:
    static engine::Image Draw(const std::vector<CharacterShape>& shapes, const std::vector<glm::vec3>& colors,
                              int size = 128);
};

}  // namespace quorrix
