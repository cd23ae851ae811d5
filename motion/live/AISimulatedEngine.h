#pragma once

#include <random>

#include "motion/live/AIEngine.h"

namespace quorrix {

// An engine that is ready at once and answers every frame with a random pose.
class AISimulatedEngine : public AIEngine {
public:
    AISimulatedEngine() { isCompatible_ = true; }

    void Initialize() override;
    void SetTexture(const engine::Texture&) override {}
    void InitializeAsync() override { Initialize(); }
    void PrepareForProcessing() override {}
    // Every number of the pose between 0 and 1; the rate is that of the last rendered frame.
    float ProcessFrame(std::span<const std::uint8_t> frameData) override;

private:
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace quorrix
