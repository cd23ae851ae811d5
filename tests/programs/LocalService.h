#pragma once

#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tests/programs/ViewerProcess.h"

namespace program_test {

// The program quorrix-local-service as a child: the stand-in for the service that a person runs, with its own
// certificate, accounts and push broker. Stopped at the end.
class LocalService {
public:
    LocalService()
        : process_(std::make_unique<ViewerProcess>(std::vector<std::string>{}, std::vector<std::string>{},
                                                   std::vector<std::string>{},
                                                   std::string(QUORRIX_BINARY_DIR) + "/programs/quorrix-local-service")) {
        constexpr std::string_view announcement = "Settings for the app: ";
        if (!process_->started() || !process_->WaitForLog(std::string(announcement))) return;
        settingsFile_ = process_->matched.substr(process_->matched.find(announcement) + announcement.size());
        std::ifstream in(settingsFile_);
        settings_ = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    }
    ~LocalService() { EXPECT_EQ(process_->Stop(), 0) << "the local service did not end cleanly"; }
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    bool started() const { return settings_.is_object(); }
    std::string Log() { return process_->PendingLog(); }
    bool HasBroker() const { return settings_.contains("push_broker"); }

    // The app's environment pointed at this service by its settings file: the entries that named another
    // service, file store or broker give way.
    void PointAt(std::vector<std::string>& environment) const {
        std::erase_if(environment, [](const std::string& entry) {
            for (const char* name : {"QUORRIX_BACKEND=", "QUORRIX_DOMAIN=", "QUORRIX_CA_BUNDLE=", "QUORRIX_PUSH_BROKER=",
                                     "QUORRIX_FILESTORE_HOST=", "QUORRIX_FILESTORE_KEY_PRODUCTION="})
                if (entry.starts_with(name)) return true;
            return false;
        });
        environment.push_back("QUORRIX_SETTINGS_FILE=" + settingsFile_.string());
    }

    // An HTTPS client of the service, trusting its certificate.
    std::unique_ptr<httplib::SSLClient> Client() const {
        const std::string domain = settings_.value("domain", "");
        const std::string port = domain.substr(domain.find(':') + 1, domain.find('/') - domain.find(':') - 1);
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", std::stoi(port));
        client->set_ca_cert_path(settings_.value("ca_bundle", "").c_str());
        return client;
    }

    // The account's session token, as the login form gets it.
    std::string TokenOf(const std::string& username, const std::string& password) const {
        const auto answer = Client()->Post("/wp-json/qrxapi/v2/token",
                                           httplib::Params{{"username", username}, {"password", password}});
        if (!answer || answer->status != 200) return {};
        return nlohmann::json::parse(answer->body, nullptr, false).value("token", "");
    }

private:
    std::unique_ptr<ViewerProcess> process_;
    std::filesystem::path settingsFile_;
    nlohmann::json settings_;
};

}  // namespace program_test
