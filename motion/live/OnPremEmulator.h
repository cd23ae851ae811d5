#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "motion/live/OnPremDummyData.h"
#include "motion/ai/AISkeleton.h"
#include "motion/ai/HumanoidRigData.h"

namespace quorrix {

// A developer tool that samples an animated rig into pose vectors, stores them and replays them on a second rig
// and on a playback skeleton, as a live engine would deliver them.
class OnPremEmulator : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Behaviour> source;  // the animated rig's player: enabled only while sampling
    float frameRate = 30.0f;
    float duration = 2.0f;
    std::string prefix;
    engine::Ref<engine::Transform> target;
    engine::Ref<AISkeleton> targetSkeleton;
    HumanoidRigData rig = HumanoidRigData::Gen3Skeleton();
    std::shared_ptr<OnPremDummyData> data;
    bool isGen30 = true;

    // Starts a sampling run, which replaces the stored vectors and is followed by one replay.
    void FetchData();
    // Poses the rig below `rigRoot` from one vector; stops at the first incomplete group.
    void ApplyResults(engine::Transform* rigRoot, bool useRootMotion, std::span<const float> values) const;

    // The transform below `rigRoot` of every position of the generation's on-premises table, nothing where the
    // key or its bone is missing.
    static std::vector<engine::Transform*> ResolveBones(const engine::Transform& rigRoot, const HumanoidRigData& rig,
                                                        const std::string& prefix, bool isGen30);
    // The root's local position, then every found joint's local rotation, written right-handed.
    static PoseVector SampleVector(const std::vector<engine::Transform*>& bones);

protected:
    void OnStart() override { FetchData(); }

private:
    engine::Routine Sampling();
    engine::Routine Replay();

    engine::RoutineHandle run_;
};

}  // namespace quorrix
