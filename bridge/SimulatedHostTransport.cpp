/*
 * Reads each outgoing line as a JSON call, looks its name up in a fixed table and passes the
 * matching reply to the line handler from within Send, before Send returns.
 */
#include "bridge/SimulatedHostTransport.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/host/HostChannel.h"

namespace quorrix {
namespace {

// Host call -> the result message that answers it.
const std::map<std::string, std::string, std::less<>>& Answers() {
    static const std::map<std::string, std::string, std::less<>> answers = {
        {"renameScan", "renameScan"},       {"editDescription", "scanExcerpt"},
        {"deleteScan", "deleteScan"},       {"setUploadPrivacy", "accessUpdate"},
        {"toggleExplorePrivacy", "exploreUpdate"},
    };
    return answers;
}

}  // namespace

void SimulatedHostTransport::Open(engine::SceneObject& receiver) {
    engine::HostChannel::Open(
        [](LineHandler onLine) { return std::make_unique<SimulatedHostTransport>(std::move(onLine)); }, receiver);
}

void SimulatedHostTransport::Send(std::string_view line) {
    engine::Log::Info("Simulated host call: " + engine::Excerpt(std::string(line), 1024));
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so is dropped by the next check.
    const nlohmann::json call = nlohmann::json::parse(line, nullptr, false);
    if (!call.is_object() || !call.contains("call") || !call["call"].is_string()) return;
    const auto answer = Answers().find(call["call"].get<std::string>());
    if (answer == Answers().end()) return;
    // Only answered calls advance the number, so the first reply is 1. A deleteScan call yields
    // message "deleteScan" with arg "success".
    onLine_(++answered_, nlohmann::json{{"message", answer->second}, {"arg", "success"}}.dump());
}

}  // namespace quorrix
