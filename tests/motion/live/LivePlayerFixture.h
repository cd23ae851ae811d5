#pragma once

#include <glm/gtx/quaternion.hpp>

#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"
#include "engine/scene/SceneObject.h"
#include "motion/live/PoseVector.h"
#include "motion/ai/AIPlaybackRig.h"

namespace live_test {

// An AI player on right-handed pose vectors, as the on-premises setup builds it.
class LivePlayerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject* scene = engine::SceneObject::Create("OnPrem");
        quorrix::AIPlaybackRig::Settings settings;
        settings.isRightHanded = true;
        rig = testing_support::Expected(quorrix::AIPlaybackRig::Build(scene->transform(), nullptr, settings));
        testing_support::StepFrames(1);
    }

    // A pose whose root joint is turned `degrees` about the vertical, written right-handed.
    static quorrix::PoseVector Turned(float degrees) {
        quorrix::PoseVector pose(quorrix::kPoseVectorSize, 0.0f);
        for (std::size_t group = 3; group < pose.size(); group += 4) pose[group] = 1.0f;
        const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
        pose[3] = turn.w;
        pose[4] = turn.x;
        pose[5] = -turn.y;
        pose[6] = -turn.z;
        return pose;
    }

    // The turn the playback skeleton's root shows, in degrees.
    float ShownTurn() const {
        return glm::degrees(glm::angle(rig.player->PlaybackSkeleton()->Hips()->localRotation()));
    }

    quorrix::AIPlaybackRig rig;
};

}  // namespace live_test
