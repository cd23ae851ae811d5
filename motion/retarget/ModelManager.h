#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "motion/retarget/ModelPackage.h"

namespace quorrix {

// Lists the model packages of the persistent data folder and announces each one.
class ModelManager {
public:
    // The packages folder: "bundles/models" in the persistent data folder.
    static inline std::string bundlePath;

    engine::Event<const std::shared_ptr<ModelPackage>&> OnCreatePackage;

    // Sets the packages folder, makes it when missing, and lists it.
    void Initialize();
    void ListModels();
    void CreateModelPackage(const std::string& path);
};

}  // namespace quorrix
