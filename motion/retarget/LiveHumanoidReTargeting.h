#pragma once

#include <memory>

#include "engine/core/Result.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/HumanPoseHandlerWrapper.h"
#include "motion/retarget/Pose.h"

namespace quorrix {

// Moves one humanoid character with one legacy-animated generic skeleton: each late update it copies the
// skeleton node by node onto a humanoid copy of it, which must have exactly the same hierarchy, reads that
// copy's muscle-space pose and writes it to the destination.
class LiveHumanoidReTargeting : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::SceneObject> sourceHumanoidCharacter;

    engine::SceneObject* SourceLegacyCharacter() const { return sourceLegacyCharacter.get(); }
    // A different object rebuilds both pose handlers once the component is running.
    void SetSourceLegacyCharacter(engine::SceneObject* character);
    engine::SceneObject* DestinationHumanoidCharacter() const { return destinationHumanoidCharacter.get(); }
    void SetDestinationHumanoidCharacter(engine::SceneObject* character);

    bool RootHumanScaleCompensationXZ() const;
    void SetRootHumanScaleCompensationXZ(bool value);
    void SetSourceCharactersVisiblity(bool show);

    // Local position, then rotation, of each node onto the same-named node below `destination`; fails at the
    // first node whose children differ in number or name.
    static engine::Status CopyPositionRotationRecursive(engine::Transform& source, engine::Transform& destination);

    const HumanPoseHandlerWrapper* SourceHandler() const { return humanPoseHandlerSource.get(); }
    const HumanPoseHandlerWrapper* DestinationHandler() const { return humanPoseHandlerDestination.get(); }

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void SetupSource();
    void InitializeDestinationPoseHandler();

    engine::Ref<engine::SceneObject> sourceLegacyCharacter;
    engine::Ref<engine::SceneObject> destinationHumanoidCharacter;
    std::unique_ptr<HumanPoseHandlerWrapper> humanPoseHandlerSource;
    std::unique_ptr<HumanPoseHandlerWrapper> humanPoseHandlerDestination;
    Pose humanoidPose;
    bool started = false;
};

}  // namespace quorrix
