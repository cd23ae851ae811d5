/*
 * Checks how QuorrixAPISettings::FromSettings combines a JSON settings file, environment variables
 * and built-in defaults. Each test writes its own file through WriteSettings, which reloads
 * engine::Settings, and then builds the settings and compares field by field. The environment
 * belongs to the whole process, so the fixture points it at the test's file in SetUp and clears it
 * again in TearDown.
 */
#include "api/QuorrixAPISettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/storage/Settings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace {

class QuorrixAPISettingsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("QUORRIX_SETTINGS_FILE", file.c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"QUORRIX_SETTINGS_FILE", "QUORRIX_BACKEND", "QUORRIX_FILESTORE_KEY_TEST"}) {
            unsetenv(name);
        }
        // Reloaded only after the variables are gone, so that later tests in the process do not
        // keep this test's file.
        engine::Settings::Reload();
        EngineTest::TearDown();
    }
    void WriteSettings(const std::string& json) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Reload reads it.
        std::ofstream(file) << json;
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        engine::Settings::Reload();
    }
    // A folder of each test's own: the tests of this file run side by side.
    testing_support::TempFolder folder;
    // Built from folder, so it must stay declared below it: members are initialised in declaration
    // order.
    std::filesystem::path file = folder.path() / "settings.json";
};

TEST_F(QuorrixAPISettingsTest, ReadsTheSettingsFileAndTheEnvironmentWins) {
    WriteSettings(R"({"backend":"Production","domain":"example.org/","filestore_host":"store.example.org",
        "filestore_key_production":"ProductionKey000000001","filestore_key_test":"FileTestKey00000000001",
        "subscription_number":"77"})");
    // Set after WriteSettings has reloaded, so an override has to be seen without another Reload.
    setenv("QUORRIX_BACKEND", "Test", 1);
    setenv("QUORRIX_FILESTORE_KEY_TEST", "EnvTestKey000000000001", 1);
    auto settings = quorrix::QuorrixAPISettings::FromSettings();
    EXPECT_EQ(settings.backend, quorrix::BackendSetting::Test);
    EXPECT_EQ(settings.domain, "example.org/");
    EXPECT_EQ(settings.apiPath, "wp-json/qrxapi/");
    EXPECT_EQ(settings.fileStoreHost, "store.example.org");
    EXPECT_EQ(settings.fileStoreKeyProduction, "ProductionKey000000001");
    EXPECT_EQ(settings.fileStoreKeyTest, "EnvTestKey000000000001");
    EXPECT_EQ(settings.subscriptionNumber, "77");
    // All three keys used here contain this fragment, so one search shows that none of them was
    // logged.
    EXPECT_FALSE(Logged("Key0000"));
}

TEST_F(QuorrixAPISettingsTest, UnsetKeysKeepTheDefaultsAndAnUnknownBackendIsReported) {
    WriteSettings(R"({"backend":"Staging"})");
    auto settings = quorrix::QuorrixAPISettings::FromSettings();
    EXPECT_EQ(settings.backend, quorrix::BackendSetting::Production);
    EXPECT_EQ(settings.domain, "");
    EXPECT_EQ(settings.apiPath, "wp-json/qrxapi/");
    EXPECT_TRUE(Logged("Unknown backend setting \"Staging\""));
}

}  // namespace
