/*
 * Stands in for a real engine by filling the pose with random numbers and raising the output event
 * before ProcessFrame returns.
 */
#include "motion/live/AISimulatedEngine.h"

#include "engine/core/Time.h"

namespace quorrix {

void AISimulatedEngine::Initialize() {
    isReady_ = true;
    OnReady.Invoke();
}

float AISimulatedEngine::ProcessFrame(std::span<const std::uint8_t>) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (float& value : pose_) value = unit(random_);
    OnAIOutput.Invoke(pose_);
    // A frame time of 0.02 s gives 50.
    return static_cast<float>(1.0 / engine::Time::deltaTime());
}

}  // namespace quorrix
