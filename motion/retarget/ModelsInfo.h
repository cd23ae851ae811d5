#pragma once

#include <vector>

#include "common/RigType.h"
#include "common/SingletonRef.h"
#include "motion/retarget/CreditsUI.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"
#include "motion/retarget/ModelListItem.h"

namespace quorrix {

// The scene's character catalogue and the entry on show: choosing an entry shows its characters, hides the
// previous ones, updates the credits and makes the characters the retargeter's targets.
class ModelsInfo : public SingletonRef<ModelsInfo> {
public:
    // Scene data: the two character containers and the catalogue in display order.
    engine::Ref<engine::SceneObject> singleModelsComboContainer;
    engine::Ref<engine::SceneObject> manyModelsComboContainer;
    std::vector<ModelListItem> modelItems;

    // The retargeter and the credits panel, found among the loaded scenes when first active.
    engine::Ref<LiveHumanoidReTargetingMultipleTargets> retargeting;
    engine::Ref<CreditsUI> credits;

    // The entry on show, and whether the one before it used the many-models container.
    int currentlySelectedModelIndex = 0;
    bool wasShowingManyModelsPreviously = false;
    engine::Ref<engine::SceneObject> previouslyActiveModelGO;

    static constexpr int kDefaultGen3Model = 35;
    static constexpr int kDefaultModel = 24;

    void SetDefaultModel(RigType rig);
    // Out-of-range indices select entry 0.
    void SetModel(int index);
    void SetModelVisibility(int index, bool value);

protected:
    void OnStart() override;
};

}  // namespace quorrix
