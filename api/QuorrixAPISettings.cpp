/*
 * Lays the stored settings over the struct's defaults, and names the device by its operating
 * system and machine type.
 */
#include "api/QuorrixAPISettings.h"

#include <sys/utsname.h>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace quorrix {

QuorrixAPISettings QuorrixAPISettings::FromSettings() {
    QuorrixAPISettings settings;
    if (auto backend = engine::Settings::Get("backend")) {
        // The match is exact and case-sensitive: "test" is reported as unknown and leaves the
        // default, Production, in place.
        if (*backend == "Test") {
            settings.backend = BackendSetting::Test;
        } else if (*backend != "Production") {
            engine::Log::Warning("Unknown backend setting \"" + *backend + "\"; using Production");
        }
    }
    engine::Settings::ReadInto("domain", settings.domain);
    engine::Settings::ReadInto("api_path", settings.apiPath);
    engine::Settings::ReadInto("filestore_host", settings.fileStoreHost);
    engine::Settings::ReadInto("filestore_key_production", settings.fileStoreKeyProduction);
    engine::Settings::ReadInto("filestore_key_test", settings.fileStoreKeyTest);
    engine::Settings::ReadInto("subscription_number", settings.subscriptionNumber);
    engine::Settings::ReadInto("app_version", settings.appVersion);
    return settings;
}

// On a 64-bit PC running Linux this gives "Linux x86_64". A non-zero result from uname means the
// fields were not filled, hence the fixed name.
std::string QuorrixAPISettings::DefaultDeviceModel() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.machine;
}

}  // namespace quorrix
