#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "api/QuorrixAPIRouter.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/CredentialStorage.h"
#include "engine/storage/Preferences.h"
#include "tests/api/RouterFixture.h"

namespace app_test {

// The app's components on the fake service, reached at 127.0.0.1, with no login saved (the test process
// has no keyring: the saved password goes to the private file of its data folder).
class AppTest : public router_test::RouterTest {
protected:
    void SetUp() override {
        RouterTest::SetUp();
        quorrix::QuorrixAPISettings settings = Settings();
        settings.domain = "127.0.0.1:" + std::to_string(service->Port()) + "/";
        router = std::make_unique<quorrix::QuorrixAPIRouter>(settings);
        engine::CredentialStorage::Reset();
        engine::Preferences::Reload();
        engine::Preferences::DeleteKey("username");
        static_cast<void>(engine::CredentialStorage::Delete("password"));
    }

    static void SaveLogin(const std::string& username, const std::string& password) {
        engine::Preferences::SetString("username", username);
        ASSERT_TRUE(engine::CredentialStorage::Set("password", password));
    }

    // A component on a new active object of its own.
    template <class T>
    static T& Make(const std::string& name) {
        return *engine::SceneObject::Create(name)->AddComponent<T>();
    }

    std::size_t Logins() const { return service->ReceivedAt(Api("v2/token")).size(); }
};

}  // namespace app_test
