#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// A background load: done once the object was built on the main loop (or the import failed).
struct AssetLoaderTask {
    bool isDone = false;
    std::string error;  // empty on success
    Ref<SceneObject> result;
};

}  // namespace engine
