#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/RigType.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/BodyPartsOverridePose.h"
#include "motion/retarget/HumanPoseHandlerWrapper.h"
#include "motion/retarget/HumanoidInfo.h"
#include "motion/retarget/OverrideTransformRotationInfo.h"
#include "motion/retarget/Pose.h"
#include "motion/retarget/TransformMapItem.h"

namespace quorrix {

// Moves the target characters with the scan: each late update it copies the scan's generic skeleton node by
// node onto the source humanoid of the scan's rig generation, reads that humanoid's muscle-space pose,
// writes it to every target and corrects each target's hips for the generation.
class LiveHumanoidReTargetingMultipleTargets : public engine::Behaviour {
public:
    // Scene data.
    bool settingDontUseCache = false;
    bool settingOverrideHandPose = false;
    std::vector<TransformMapItem> transformMapItemsHands;
    std::vector<BodyPartsOverridePose> bodyPartsOverridePoses;
    std::vector<OverrideTransformRotationInfo> overrideTransformRotationInfosList;
    RigType rigType = RigType::Legacy;
    engine::Ref<engine::SceneObject> sourceLegacyHumanoid;
    engine::Ref<engine::SceneObject> sourceGen2Humanoid;
    engine::Ref<engine::SceneObject> sourceGen3Humanoid;
    bool settingUseBodyPartsCaching = false;

    void Init(RigType type);
    void SetAnimationSource(engine::SceneObject& genericAnimationCharacter, RigType type);
    void SetAnimationSource(engine::SceneObject& genericAnimationCharacter);
    void SetTargetCharacters(const std::vector<engine::SceneObject*>& characters);
    void SetRigType(RigType type) { rigType = type; }
    void ResetRetargeting() { initialized = false; }

    const std::optional<BodyPartsOverridePose>& CurrentHandOverridePose() const { return currentHandOverridePose; }
    // Poses the reference hand rig with the pose's fingers; nothing turns the override off.
    void SetCurrentHandOverridePose(std::optional<BodyPartsOverridePose> pose);
    std::optional<BodyPartsOverridePose> GetOverridePoseByName(const std::string& idName) const;
    void SetSourceCharactersVisiblity(bool show);

    // State, for the viewers and tests.
    bool isInitialized() const { return initialized; }
    bool mapsBodyTransforms() const { return haveToMapBodyTransforms; }
    engine::SceneObject* sourceGenericCharacterObject() const { return sourceGenericCharacter.get(); }
    engine::SceneObject* sourceHumanoidObject() const { return sourceHumanoid.get(); }
    float SourceMotionHeight() const { return sourceMotionHeight; }
    int TransformRootChildCount() const { return transformRootChildCount; }
    const std::vector<TransformMapItem>& TransformMapItemsBody() const { return transformMapItemsBody; }
    std::vector<engine::SceneObject*> DestinationHumanoidCharacters() const;
    // The animator object that handler i serves (null for none).
    std::size_t DestinationHandlerCount() const { return humanPoseHandlersDestination.size(); }
    engine::SceneObject* DestinationHandlerObject(std::size_t index) const;
    const HumanoidInfo* HumanoidCacheEntry(const engine::SceneObject& target) const;
    bool IsSwitchingCharacters() const { return pendingSwitch.has_value(); }

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    struct PendingSwitch {
        std::vector<engine::Ref<engine::SceneObject>> characters;
        std::size_t start = 0;
        std::size_t count = 0;
    };

    void ClearBodyMap();
    void ResetTargetCharacters();
    void InitializeDestinationPoseHandler();
    void CorrectHips(std::size_t index);
    void CopyPositionRotationRecursive(engine::Transform* source, engine::Transform* destination);
    void CopyFlatList();
    void RecordPair(engine::Transform& source, engine::Transform& destination);
    void FixFingersPose(engine::Transform* genericRoot);
    engine::Routine SwitchCharactersRoutine(std::vector<engine::Ref<engine::SceneObject>> characters);
    void FinishSwitch(const PendingSwitch& pending);
    void FinishPendingSwitch();
    HumanoidInfo* FindCache(const engine::SceneObject& target);

    std::optional<BodyPartsOverridePose> currentHandOverridePose;
    std::vector<TransformMapItem> transformMapItemsBody;
    engine::Ref<engine::SceneObject> sourceGenericCharacter;
    std::vector<engine::Ref<engine::SceneObject>> destinationHumanoidCharacters;
    std::map<const engine::SceneObject*, HumanoidInfo> humanoidCache;
    std::vector<std::unique_ptr<HumanPoseHandlerWrapper>> humanPoseHandlersDestination;
    std::unique_ptr<HumanPoseHandlerWrapper> humanPoseHandlerSource;
    engine::Ref<engine::SceneObject> sourceHumanoid;
    engine::Ref<engine::Transform> sourceRootBone;
    engine::Ref<engine::Transform> transformRoot;
    Pose humanoidPose;
    float sourceMotionHeight = 0.0f;
    bool haveToMapHandTransforms = true;
    bool haveToMapBodyTransforms = true;
    bool initialized = false;
    int transformRootChildCount = 0;

    // The flat list keeps each pair once; the switch rule counts the pairs as if every pass appended its own.
    std::size_t appendedPairCount = 0;
    std::unordered_set<const engine::Transform*> recordedDestinations;
    std::optional<PendingSwitch> pendingSwitch;
    engine::RoutineHandle switchRoutine;
    std::unordered_set<const engine::SceneObject*> warnedUnmeasured;
};

}  // namespace quorrix
