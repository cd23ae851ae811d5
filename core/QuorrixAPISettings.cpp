/*
 * Builds the API settings by laying configured values over the struct's defaults, and describes
 * the device from uname. A key without a value leaves its field's default standing, so a partial
 * configuration works.
 */
#include "core/QuorrixAPISettings.h"

#include <sys/utsname.h>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace quorrix {
namespace {

void Read(const char* key, std::string& field) {
    if (auto value = engine::Settings::Get(key)) field = *value;
}

}  // namespace

QuorrixAPISettings QuorrixAPISettings::FromSettings() {
    QuorrixAPISettings settings;
    // The match is case-sensitive: "test" gets the warning and leaves the default backend, while
    // "Production" leaves it silently.
    if (auto backend = engine::Settings::Get("backend")) {
        if (*backend == "Test") {
            settings.backend = BackendSetting::Test;
        } else if (*backend != "Production") {
            engine::Log::Warning("Unknown backend setting \"" + *backend + "\"; using Production");
        }
    }
    Read("domain", settings.domain);
    Read("api_path", settings.apiPath);
    Read("filestore_host", settings.fileStoreHost);
    Read("filestore_key_production", settings.fileStoreKeyProduction);
    Read("filestore_key_test", settings.fileStoreKeyTest);
    Read("subscription_number", settings.subscriptionNumber);
    Read("app_version", settings.appVersion);
    return settings;
}

std::string QuorrixAPISettings::DefaultDeviceModel() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    // Joins system and hardware names, for example "Linux x86_64"; when uname fails there is
    // nothing to join.
    return std::string(name.sysname) + " " + name.machine;
}

}  // namespace quorrix
