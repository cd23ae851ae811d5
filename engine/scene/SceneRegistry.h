#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Scene;

// Named scene builders in build order. A builder creates the scene's objects and sets their scene data.
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;

    static void Add(std::string name, Builder builder);
    static int Count();
    static const std::string& NameAt(int index);
    // -1 when no scene has that name.
    static int IndexOf(std::string_view name);
    static const Builder& BuilderAt(int index);
    static void Clear();
};

}  // namespace engine
