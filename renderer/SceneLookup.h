#pragma once

#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace quorrix {

// Objects of the loaded scenes found by name or tag; only objects active in the hierarchy are found.
class SceneLookup {
public:
    static engine::SceneObject* Find(std::string_view name);
    static std::vector<engine::SceneObject*> FindWithTag(std::string_view tag);
};

}  // namespace quorrix
