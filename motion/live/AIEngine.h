#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "common/DebugLevel.h"
#include "engine/core/Event.h"
#include "engine/render/Texture.h"
#include "motion/live/PoseVector.h"

namespace quorrix {

// What an engine throws on a platform it cannot run on.
class PlatformNotSupported : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A pose engine: takes one camera frame at a time and produces one pose vector per processed frame.
class AIEngine {
public:
    // The platform an engine's compatibility message names.
    static constexpr const char* kRunningPlatform = "LinuxPlayer";

    engine::Event<std::span<const float>> OnAIOutput;
    engine::Event<> OnReady;
    DebugLevel debugLevel = DebugLevel::DevelopmentBuild;

    virtual ~AIEngine() = default;

    virtual void Initialize() = 0;
    virtual void SetTexture(const engine::Texture& texture) = 0;
    // Completes before it returns on every engine here.
    virtual void InitializeAsync() = 0;
    virtual void PrepareForProcessing() = 0;
    // Feeds one frame's raw pixels; the processing rate in frames per second, or -1 when nothing was processed.
    virtual float ProcessFrame(std::span<const std::uint8_t> frameData) = 0;

    bool IsCompatible() const { return isCompatible_; }
    bool IsReady() const { return isReady_; }
    const PoseVector& pose() const { return pose_; }

protected:
    // Throws PlatformNotSupported unless the engine is compatible.
    void CheckCompatibility() const;

    bool isCompatible_ = false;
    bool isReady_ = false;
    PoseVector pose_ = PoseVector(kPoseVectorSize, 0.0f);
};

}  // namespace quorrix
