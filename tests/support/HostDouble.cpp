/*
 * Plays the host's end of engine::HostChannel in memory. Opening the channel runs a factory that
 * stores the channel's line handler in a shared Link and returns a Transport on the same Link.
 * Lines for the program go out through that handler, and lines the program writes are kept in the
 * Link for the test to read.
 */
#include "tests/support/HostDouble.h"

#include "engine/host/HostCall.h"
#include "engine/host/HostChannel.h"

namespace testing_support {

struct HostDouble::Link {
    engine::HostTransport::LineHandler deliver;
    long lineNumber = 0;
    bool unreachable = false;
    std::vector<std::string> sent;
};

// Owned by the channel; shares the record with the double, whichever goes first.
class HostDouble::Transport final : public engine::HostTransport {
public:
    explicit Transport(std::shared_ptr<Link> link) : link_(std::move(link)) {}
    void Send(std::string_view line) override {
        // Thrown before the line is recorded, so a failed call does not show up in callLines().
        if (link_->unreachable) throw engine::HostCallError("the host double is unreachable");
        link_->sent.emplace_back(line);
    }

private:
    std::shared_ptr<Link> link_;
};

HostDouble::HostDouble(engine::SceneObject& receiver) : link_(std::make_shared<Link>()) {
    engine::HostChannel::Open(
        [this](engine::HostTransport::LineHandler deliver) {
            link_->deliver = std::move(deliver);
            return std::make_unique<Transport>(link_);
        },
        receiver);
}

HostDouble::~HostDouble() { engine::HostChannel::Close(); }

void HostDouble::Send(const std::string& message, const std::string& arg) {
    SendLine(nlohmann::json{{"message", message}, {"arg", arg}}.dump());
}

// The number is raised first, so the first line delivered is number 1.
void HostDouble::SendLine(const std::string& line) { link_->deliver(++link_->lineNumber, line); }

void HostDouble::SetUnreachable(bool unreachable) { link_->unreachable = unreachable; }

const std::vector<std::string>& HostDouble::callLines() const { return link_->sent; }

std::vector<nlohmann::json> HostDouble::calls() const {
    std::vector<nlohmann::json> parsed;
    // A recorded line that is not valid JSON makes parse throw, which surfaces in the calling
    // test.
    for (const std::string& line : link_->sent) parsed.push_back(nlohmann::json::parse(line));
    return parsed;
}

}  // namespace testing_support
