#pragma once

#include "engine/core/SystemState.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;
class Scene;

// The scenes that can be loaded, in an explicit build order: build index 0 is the first entry, and "the
// next scene in build order" is the entry after the active one. A builder creates the scene's objects and
// sets their scene data. Each runtime starts with an empty build order.
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;
    struct Entry {
        std::string name;
        Builder builder;
    };

    // The whole build order at once, replacing any earlier one.
    static void SetBuildOrder(std::vector<Entry> scenes);
    // Puts a scene at the end of the build order; a name already in it keeps its place and takes the builder.
    static void Add(std::string name, Builder builder);
    static int Count();
    static const std::string& NameAt(int index);
    // -1 when no scene has that name.
    static int IndexOf(std::string_view name);
    static const Builder& BuilderAt(int index);
    static void Clear();

private:
    friend class Runtime;
    static SystemState NewSystem();
};

}  // namespace engine
