#pragma once

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// A background load: done once the object was built on the main loop (or the import failed).
struct AssetLoaderTask {
    bool isDone = false;
    // The built object, or why there is none; read once done.
    Result<Ref<SceneObject>> result = Fail("the model is still loading");
};

}  // namespace engine
