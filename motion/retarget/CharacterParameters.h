#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace quorrix {

// What varies between the generated catalogue characters.
struct CharacterParameters {
    std::string name;
    float height = 1.75f;  // metres, feet to the top of the head
    float build = 1.0f;    // girth factor: widths and limb thickness
    glm::vec3 color{0.8f, 0.6f, 0.5f};
    // A ponytail of this many bones hanging from the back of the head (none when 0): not a human bone, it
    // swings on spring bones.
    int ponytailBones = 0;
};

}  // namespace quorrix
