/*
 * Turns recording text or a recording file into a list of poses, all or nothing. Each element is
 * checked by AIOutputFrame, and an error gains context on its way up: first the frame's index,
 * then the file's path.
 */
#include "motion/live/AIOutputAnimation.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/RegularFile.h"

namespace quorrix {

engine::Result<AIOutputAnimation> AIOutputAnimation::FromJson(std::string_view text) {
    // The `false` turns parse exceptions off; bad text gives a discarded value instead, which has
    // to be tested before any other use.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return engine::Fail("the pose recording is not valid JSON (cut off or damaged)");
    if (!parsed.is_object()) return engine::Fail("the pose recording is not a JSON object");
    const auto poses = parsed.find("poses");
    // An empty list passes and gives a recording without frames.
    if (poses == parsed.end() || !poses->is_array()) return engine::Fail("the pose recording has no \"poses\" list");
    AIOutputAnimation animation;
    animation.poses.reserve(poses->size());
    for (std::size_t i = 0; i < poses->size(); ++i) {
        engine::Result<AIOutputFrame> frame = AIOutputFrame::FromJson((*poses)[i]);
        // The index counts from zero, so the third frame is reported as frame 2.
        if (!frame) return engine::Fail("frame " + std::to_string(i) + " of the pose recording: " + frame.error());
        animation.poses.push_back(std::move(*frame));
    }
    return animation;
}

engine::Result<AIOutputAnimation> AIOutputAnimation::FromFile(const std::string& path) {
    engine::Result<std::vector<std::uint8_t>> bytes = engine::RegularFile::Read(path);
    if (!bytes) return engine::Fail(bytes.error());
    // The view borrows the bytes without copying, so `bytes` must stay alive until parsing is
    // done.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    engine::Result<AIOutputAnimation> animation = FromJson(text);
    if (!animation) return engine::Fail(path + ": " + animation.error());
    return animation;
}

}  // namespace quorrix
