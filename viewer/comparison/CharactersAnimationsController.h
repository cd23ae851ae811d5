#pragma once

#include <memory>
#include <vector>

#include "common/DeployTargetController.h"
#include "viewer/comparison/AnimationInfo.h"
#include "viewer/comparison/AnimatorInfo.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace quorrix::VisualiationTool {

// Plays the input and the reconstructed clip of one take on four characters at once (each with and without
// root motion), steps through the takes, pauses them together and shows or hides each character and label.
class CharactersAnimationsController : public engine::Behaviour {
public:
    static constexpr const char* kStateName = "Armature|ArmatureAction";

    // The one among the loaded scenes, found on first use; null when there is none.
    static CharactersAnimationsController* instance();

    // Scene data.
    std::shared_ptr<const DeployTargetController> deployTargetController;
    // On: the skeleton overlays draw their bones.
    bool settingDrawSkeletonTransforms = true;
    // On: the characters come with their clips from outside, and stepping only resumes them.
    bool settingLoadFromExternalFolder = true;
    engine::Ref<engine::RendererComponent> rendererInputWithRootMotion;
    engine::Ref<engine::RendererComponent> rendererReconstructedWithRootMotion;
    engine::Ref<engine::RendererComponent> rendererInputWithoutRootMotion;
    engine::Ref<engine::RendererComponent> rendererReconstructionWithoutRootMotion;
    engine::Ref<engine::SceneObject> labelBillboardInputWithRootMotion;
    engine::Ref<engine::SceneObject> labelBillboardReconstructedWithRootMotion;
    engine::Ref<engine::SceneObject> labelBillboardInputWithoutRootMotion;
    engine::Ref<engine::SceneObject> labelBillboardReconstructionWithoutRootMotion;
    bool settingShowInputWithRootMotion = true;
    bool settingShowReconstructedWithRootMotion = true;
    bool settingShowInputWithoutRootMotion = true;
    bool settingShowReconstructionWithoutRootMotion = true;
    engine::Ref<engine::Toggle> toggleShowInputWithRootMotion;
    engine::Ref<engine::Toggle> toggleShowReconstructionWithRootMotion;
    engine::Ref<engine::Toggle> toggleShowInputWithoutRootMotion;
    engine::Ref<engine::Toggle> toggleShowReconstructionWithoutRootMotion;
    engine::Ref<engine::Toggle> toggleDrawSkeletonTransforms;
    std::vector<AnimationInfo> animationsInfo;
    std::vector<AnimatorInfo> animatorsInfoInput;
    std::vector<AnimatorInfo> animatorsInfoReconstructed;
    engine::Ref<engine::Text> labelAnimIndex;

    bool animsPaused() const { return animsPaused_; }
    int currentAnimIndex() const { return currentAnimIndex_; }

    void SetNextAnim();
    void ButtonClickHandlerSetNextAnim();
    void SetPreviousAnim();
    void ButtonClickHandlerSetPreviousAnim();
    void ToggleAnimsPause();
    void SetPaused(bool paused);
    void SetAnimationByIndex(int index);
    void ReInitOnAnimationFilesChanged(std::vector<AnimationInfo> animations);
    void SetOnlyCurrentAnimationIndex(int index);
    void ForceAnimsToPlay();
    void SetClipOnAnimator(AnimatorInfo& info, const std::shared_ptr<engine::AnimationClip>& clip);

    void ButtonClickhandlerToggleShowInputWithRootMotion(bool on);
    void ButtonClickhandlerToggleShowReconstructionWithRootMotion(bool on);
    void ButtonClickhandlerToggleShowInputWithoutRootMotion(bool on);
    void ButtonClickhandlerToggleShowReconstructionWithoutRootMotion(bool on);
    void ButtonClickHandlerDrawSkeletonTransforms(bool on);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    bool IsInvestorsBuild() const;
    void ApplyTogglingModels();
    void Show(bool& setting, bool on);
    void BindToggles();
    static void ClearSelection();
    static void RecordStart(AnimatorInfo& info);
    static void RestartAtEnd(AnimatorInfo& info);

    bool animsPaused_ = false;
    bool haveToForceRebindAnims_ = false;
    int currentAnimIndex_ = 0;
    static inline engine::Ref<CharactersAnimationsController> instance_;
};

}  // namespace quorrix::VisualiationTool
