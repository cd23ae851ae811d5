#pragma once

#include <string>
#include <string_view>

#include "motion/live/AIEngine.h"

namespace quorrix {

// The entry point of a native pose network for Windows desktops on NVIDIA graphics. No network ships with
// this client, so the engine checks the graphics vendor and never becomes ready.
class AIKorbeltEngineWin : public AIEngine {
public:
    std::string poseNetPath = "posenet101_8\\posenet";
    std::string korbeltPath = "korbelt\\korbelt";

    // `deviceVendor` is the graphics driver's vendor name: compatible when it names NVIDIA.
    explicit AIKorbeltEngineWin(std::string_view deviceVendor);

    void Initialize() override { CheckCompatibility(); }
    void SetTexture(const engine::Texture& texture) override;
    void InitializeAsync() override { CheckCompatibility(); }
    void PrepareForProcessing() override {}
    float ProcessFrame(std::span<const std::uint8_t> frameData) override;

    bool tensorFlowStarted() const { return tensorFlowStarted_; }
    bool textureSet() const { return textureSet_; }

private:
    bool tensorFlowStarted_ = false;
    bool textureSet_ = false;
};

}  // namespace quorrix
