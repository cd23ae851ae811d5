/*
 * Reads the broker's address and login from the settings and checks them before a connection is
 * tried, so a bad setting is reported by name.
 */
#include "engine/push/PushSettings.h"

#include "engine/core/WholeNumber.h"
#include "engine/storage/Settings.h"

#include <filesystem>

namespace engine {

Result<PushSettings> PushSettings::FromSettings() {
    const std::string broker = Settings::GetOr("push_broker", "");
    if (broker.empty()) return Fail("no broker is named (setting push_broker)");
    // The last colon splits the text, so a host may hold colons itself: "::1:1883" gives host
    // "::1" and port 1883. A colon at position 0 would leave no host.
    const std::size_t colon = broker.rfind(':');
    if (colon == std::string::npos || colon == 0) return Fail("push_broker is not host:port");
    const auto port = ParseWholeNumber<int>(broker.substr(colon + 1));
    if (!port || *port <= 0 || *port > 65535) return Fail("push_broker's port is not a port number");
    PushSettings settings;
    settings.host = broker.substr(0, colon);
    settings.port = *port;
    Settings::ReadInto("push_ca_bundle", settings.caBundle);
    Settings::ReadInto("push_username", settings.username);
    Settings::ReadInto("push_password", settings.password);
    if (!settings.caBundle.empty() && !std::filesystem::is_regular_file(settings.caBundle))
        return Fail("push_ca_bundle is not a file");
    // PushClient sets a login only when there is a username, so a lone password would be ignored
    // without notice.
    if (!settings.password.empty() && settings.username.empty())
        return Fail("push_password is set without push_username");
    return settings;
}

}  // namespace engine
