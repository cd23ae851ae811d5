#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace testing_support {

// An in-process host on the real host channel: it sends lines as the host would (delivered at the next
// frame's posted-work step) and records every call line the program writes.
class HostDouble {
public:
    // Opens the running runtime's channel to `receiver`; the double must end before the runtime does.
    explicit HostDouble(engine::SceneObject& receiver);
    ~HostDouble();
    HostDouble(const HostDouble&) = delete;
    HostDouble& operator=(const HostDouble&) = delete;

    void Send(const std::string& message, const std::string& arg);
    void SendLine(const std::string& line);
    // While set, every call fails as if the host could not be reached.
    void SetUnreachable(bool unreachable);

    const std::vector<std::string>& callLines() const;
    std::vector<nlohmann::json> calls() const;

private:
    struct Link;
    class Transport;
    std::shared_ptr<Link> link_;
};

}  // namespace testing_support
