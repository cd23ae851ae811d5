/*
 * Converts one recorded pose to and from JSON. Text is parsed first and then goes through the same
 * checks as an already parsed value, the form AIOutputAnimation passes in for each list element.
 */
#include "motion/live/AIOutputFrame.h"

#include <sstream>

namespace quorrix {

// The numbers must be finite: the library dumps NaN and infinity as null, which FromJson refuses.
std::string AIOutputFrame::ToJson() const {
    // Written by hand so that "pose" comes before "timestamp", as the recording's readers expect to see it.
    return "{\"pose\":" + nlohmann::json(pose).dump() + ",\"timestamp\":" + nlohmann::json(timestamp).dump() + "}";
}

engine::Result<AIOutputFrame> AIOutputFrame::FromJson(const nlohmann::json& value) {
    if (!value.is_object()) return engine::Fail("a pose frame is not a JSON object");
    AIOutputFrame frame;
    const auto pose = value.find("pose");
    // Only the type is checked, not the length, so an empty pose is accepted.
    if (pose == value.end() || !pose->is_array()) return engine::Fail("a pose frame has no \"pose\" list");
    frame.pose.reserve(pose->size());
    for (const nlohmann::json& number : *pose) {
        // Whole numbers such as 1 pass as well. Testing first matters because get would throw on
        // another type.
        if (!number.is_number()) return engine::Fail("a pose frame's \"pose\" holds something other than numbers");
        frame.pose.push_back(number.get<float>());
    }
    // A missing key leaves 0, which AIOutputPlayback replaces with a time from the frame's index;
    // a key of the wrong type is an error.
    if (const auto timestamp = value.find("timestamp"); timestamp != value.end()) {
        if (!timestamp->is_number()) return engine::Fail("a pose frame's \"timestamp\" is not a number");
        frame.timestamp = timestamp->get<float>();
    }
    return frame;
}

engine::Result<AIOutputFrame> AIOutputFrame::FromJson(std::string_view text) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return engine::Fail("a pose frame is not valid JSON");
    return FromJson(parsed);
}

std::string AIOutputFrame::ToString() const {
    std::ostringstream text;
    text << '[' << timestamp << "] Pose";
    return text.str();
}

}  // namespace quorrix
