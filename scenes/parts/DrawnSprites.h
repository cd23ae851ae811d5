#pragma once

#include <memory>

namespace engine {
struct Sprite;
}

namespace quorrix {

// The interface's icons, drawn in code as white shapes on clear (tinted by the image that shows them).
class DrawnSprites {
public:
    static std::shared_ptr<engine::Sprite> Info();
    static std::shared_ptr<engine::Sprite> Play();
    static std::shared_ptr<engine::Sprite> Pause();
    // A chevron pointing left.
    static std::shared_ptr<engine::Sprite> Back();
    // A filled heart, and the same heart as an outline.
    static std::shared_ptr<engine::Sprite> Heart();
    static std::shared_ptr<engine::Sprite> HeartOutline();
};

}  // namespace quorrix
