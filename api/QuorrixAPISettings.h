#pragma once

#include <string>

#include "api/BackendSetting.h"

namespace quorrix {

// Where the API client connects and with which file-store keys. Hosts and keys are never literals in the
// source: they are deployment settings (engine::Settings: the environment variable QUORRIX_<KEY>, else the
// settings file) under the keys "backend" ("Test" or "Production"), "domain", "api_path", "filestore_host",
// "filestore_key_production", "filestore_key_test", "subscription_number" and "app_version". Keys are never logged.
struct QuorrixAPISettings {
    BackendSetting backend = BackendSetting::Production;
    std::string domain;  // the site host followed by "/"
    std::string apiPath = "wp-json/qrxapi/";
    std::string fileStoreHost;
    std::string fileStoreKeyProduction;
    std::string fileStoreKeyTest;
    std::string subscriptionNumber;  // the subscription record of the account pages
    std::string appVersion;
    std::string deviceModel = DefaultDeviceModel();

    // Unset keys keep the defaults above.
    static QuorrixAPISettings FromSettings();
    static std::string DefaultDeviceModel();
};

}  // namespace quorrix
