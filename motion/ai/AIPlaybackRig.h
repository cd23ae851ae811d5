#pragma once

#include "engine/core/Result.h"
#include "engine/scene/SceneObject.h"
#include "motion/ai/AIModel.h"
#include "motion/ai/AIOutputReader.h"
#include "motion/ai/AIPlayer.h"
#include "motion/ai/AISkeleton.h"
#include "motion/retarget/SkeletonDescription.h"

namespace quorrix {

// The AI player with everything it drives from: a reader, a playback skeleton and a T-pose reference per rig
// generation (both on the Gen3 scans' generic skeleton, bound to every text the reader completes), and the focus
// pivot that takes the driven character.
// The on-premises setup builds one; the player is then reached through AIPlayer::Instance().
struct AIPlaybackRig {
    AIOutputReader* reader = nullptr;
    AIPlayer* player = nullptr;
    AISkeleton* playbackSkeleton30 = nullptr;
    AISkeleton* playbackSkeleton31 = nullptr;
    AIModel* tPoseSkeleton30 = nullptr;
    AIModel* tPoseSkeleton31 = nullptr;
    engine::Transform* focusPivot = nullptr;

    struct Settings {
        RigType type = RigType::Gen3;
        bool isOnPrem = false;
        bool isRightHanded = false;
        float frameRate = 30.0f;
        bool useRootMotion = false;
        bool active = true;
    };

    // Builds below `parent`, the reader on `aiOutput` (which may be empty). Fails when the rig description of
    // the generic skeleton cannot be read.
    static engine::Result<AIPlaybackRig> Build(engine::Transform& parent, std::shared_ptr<const TextAsset> aiOutput,
                                               const Settings& settings);

private:
    static engine::Result<AIPlaybackRig> Fill(engine::SceneObject& top, std::shared_ptr<const TextAsset> aiOutput,
                                              const SkeletonDescription& skeleton, const Settings& settings);
};

}  // namespace quorrix
