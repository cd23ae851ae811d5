#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "api/QuorrixAPIRouter.h"
#include "common/DebugLevel.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// The scan's metadata and, for its owner, the controls that rename it, edit its description, delete it and
// set its share link and explore listing; each change goes straight to the service.
class VisualizerSettingsPanel : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<VisualizerController> visualizer;
    engine::Ref<QuorrixAPIRouter> apiRouter;
    engine::Ref<engine::Text> scanName, shareableValue, exploreValue, appliedAIValue, currentAIValue,
        relatedScansValue, dateValue, deviceValue, fileValue, durationValue, fpsValue, framesValue, resolutionValue,
        descriptionValue;
    std::vector<engine::Ref<engine::Button>> controlButtons;      // owner only
    std::vector<engine::Ref<engine::SceneObject>> controlObjects;  // owner only
    engine::Ref<engine::InputField> editSceneName;
    engine::Ref<engine::InputField> editSceneDescription;
    engine::Ref<engine::Button> ExploreMakePrivate, ExploreMakePublic, SharableMakePrivate, SharableMakePublic;
    DebugLevel debugLevel = DebugLevel::DevelopmentBuild;

    std::int32_t sceneID() const { return sceneID_; }

    void SetData(const VisualizerController::Scan& scan);
    void SetPrivacySettings(const SceneInfo& scan);
    void SetOwnership(const SceneInfo& scan);
    void ChangeSceneName();
    void ChangeSceneDescription();
    void DeleteScene();
    void ToggleExplorePrivate();
    void SetSharablePrivate(bool makePrivate);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    using Send = std::function<void(QuorrixAPIRouter&, QuorrixAPIRouter::FailureCallback,
                                    QuorrixAPIRouter::SuccessCallback)>;
    // Sends with the loading indicator up until the answer; `onSuccess` and `onFailure` run only while the
    // panel lives.
    void Request(const Send& send, std::function<void()> onSuccess, std::function<void()> onFailure = {});
    void ShowPrivacy(bool shareablePublic, bool listed);

    std::int32_t sceneID_ = 0;
    bool listed_ = false;
    int sceneSubscription_ = 0;
};

}  // namespace quorrix
