#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"

namespace quorrix::VisualiationTool {

// The two clips of one take: the motion that went in and the AI's reconstruction of it.
struct AnimationInfo {
    std::shared_ptr<engine::AnimationClip> animationClipInput;
    std::shared_ptr<engine::AnimationClip> animationClipReconstructed;
};

}  // namespace quorrix::VisualiationTool
