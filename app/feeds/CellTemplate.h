#pragma once

#include <functional>

namespace engine {
class Transform;
}

namespace quorrix {

// How a feed makes a new cell view under the list's content, and the height every cell has.
template <class TCell>
struct CellTemplate {
    std::function<TCell&(engine::Transform& content)> make;
    float height = 100.0f;
};

}  // namespace quorrix
