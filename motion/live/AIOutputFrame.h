#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "motion/live/PoseVector.h"

namespace quorrix {

// One recorded pose and the seconds since its recording started.
struct AIOutputFrame {
    PoseVector pose;
    float timestamp = 0.0f;

    // {"pose":[...],"timestamp":t}
    std::string ToJson() const;
    // Keys are taken by name; a frame without "timestamp" has timestamp 0. Fails on anything but a frame
    // object whose pose is a list of numbers.
    static engine::Result<AIOutputFrame> FromJson(const nlohmann::json& value);
    static engine::Result<AIOutputFrame> FromJson(std::string_view text);
    // "[t] Pose"
    std::string ToString() const;
};

}  // namespace quorrix
