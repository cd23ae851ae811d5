#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/AssetBundle.h"
#include "motion/retarget/ModelManager.h"
#include "motion/retarget/ModelOption.h"

namespace quorrix {

// The picker of model packages: one option per package, copied from the inactive `basePrefab` beside it;
// choosing one places the package's character in the scene.
class ModelPanel : public engine::Behaviour {
public:
    // Scene data. The manager is shared and outlives the panel.
    ModelManager* manager = nullptr;
    engine::Ref<ModelOption> basePrefab;

    // Raised with each character placed, for the screen that hands it on (to a retargeter, say).
    engine::Event<engine::SceneObject&> OnModelPlaced;

    void OnCreatePackage(const std::shared_ptr<ModelPackage>& modelPackage);
    // The placed character, or why there is none (also logged).
    engine::Result<engine::SceneObject*> SelectModel(ModelOption& option);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    ModelOption* CopyOption();

    int subscription = 0;
    int optionsMade = 0;
    // A bundle chosen again is loaded once.
    std::map<std::string, std::shared_ptr<AssetBundle>> loadedBundles;
};

}  // namespace quorrix
