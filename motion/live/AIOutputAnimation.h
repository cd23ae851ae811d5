#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "motion/live/AIOutputFrame.h"

namespace quorrix {

// A whole pose recording: {"poses":[frame, ...]}.
struct AIOutputAnimation {
    std::vector<AIOutputFrame> poses;

    // Fails with the reason on text that is not a finished recording (a take cut off before its "]}", a
    // frame that is not one), so that nothing half-read is played.
    static engine::Result<AIOutputAnimation> FromJson(std::string_view text);
    // The recording at `path`, read as a regular file.
    static engine::Result<AIOutputAnimation> FromFile(const std::string& path);
};

}  // namespace quorrix
