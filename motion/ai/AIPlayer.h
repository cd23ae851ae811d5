#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/humanoid/HumanPose.h"
#include "engine/humanoid/HumanPoseHandler.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "motion/ai/AIModel.h"
#include "motion/ai/AIOutputReader.h"
#include "motion/ai/AISkeleton.h"

namespace quorrix {

// The scene's AI pose player: steps a read take (or takes one chunk or pose vector at a time) on the playback
// skeleton of the reader's generation, and writes that skeleton's humanoid pose to the characters it drives,
// moving them with the take's root motion and lowering them when the pose crouches.
class AIPlayer : public engine::Behaviour {
public:
    static constexpr std::size_t kPoseVectorSize = 95;

    engine::Ref<AIOutputReader> reader;
    engine::Ref<engine::Transform> focusPivot;
    bool showAllModels = false;
    engine::Ref<AIModel> tPoseSkeleton30, tPoseSkeleton31;
    engine::Ref<AISkeleton> playbackSkeleton30, playbackSkeleton31;
    std::vector<engine::Ref<AIModel>> aiModels;
    float frameRate = 30.0f;
    bool useRootMotion = false;
    glm::vec3 motionAxis{1.0f};
    float loopDelay = 1.0f;
    bool active = true;

    // Throws std::logic_error when no loaded scene has a player.
    static AIPlayer& Instance();

    void Startup();
    void SetActive(bool value);
    void AssignModel(engine::SceneObject* model);
    void SetupModels();
    void SetModelActive(int index);
    void ChangeModel(int way);
    void ResetModelValues();
    // Applies one pose vector of exactly 95 numbers; any other length is ignored.
    void SampleFromValues(std::span<const float> values);
    void UpdateModelsJoints();
    void UpdateRootMotion(int index);
    void UpdateRootMotion(bool isFirstFrame, glm::vec3 value);
    void AdjustFootPivoting();
    void AdjustFootPivoting(AIModel& baseModel, AIModel& tPose);

    AISkeleton* PlaybackSkeleton() const;
    AIModel* TPoseSkeleton() const;
    float FrameRate() const;
    bool UseAssignedModel() const;
    std::vector<AIModel*> ActiveModels() const;
    int selectedIndex() const { return selectedIndex_; }
    bool IsStepping() const { return stepping_.IsRunning(); }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::HumanPoseHandler* PlaybackHandler();
    engine::HumanPoseHandler* TPoseHandler();
    // A pose handler for a character, or nothing (logged) when its avatar cannot drive it.
    static std::unique_ptr<engine::HumanPoseHandler> MakeHandler(std::shared_ptr<const engine::Avatar> avatar,
                                                                 engine::Transform* root);
    // Playback skeletons and T-pose references are posed from their first child.
    static std::unique_ptr<engine::HumanPoseHandler> MakeFirstChildHandler(const engine::Component* owner,
                                                                           std::shared_ptr<const engine::Avatar> avatar);
    static std::shared_ptr<const engine::Avatar> AvatarBelow(const engine::Component* owner);
    engine::Routine Stepping();
    void OnReadComplete();
    void OnReadCompleteOnPrem();

    std::unique_ptr<engine::HumanPoseHandler> playbackHandler30_, playbackHandler31_, tposeHandler30_, tposeHandler31_;
    std::unique_ptr<engine::HumanPoseHandler> modelHandler_;
    engine::Ref<AIModel> assignedModel_;
    bool useAssignedModel_ = false;
    int selectedIndex_ = 0;
    glm::vec3 startRootPos_{0.0f};
    glm::vec3 startRootDelta_{0.0f};
    glm::vec3 playbackPos_{0.0f};
    bool firstValues_ = false;
    engine::HumanPose pose_;
    engine::RoutineHandle stepping_;
};

}  // namespace quorrix
