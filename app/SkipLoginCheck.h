#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SceneObject;
}

namespace quorrix {

class LoginModule;

// Replays the saved login at start with the loading indicator shown; without a saved login, or when the
// login fails, it shows the login form (kept hidden until then) and stops listening to it.
class SkipLoginCheck : public engine::Behaviour {
public:
    engine::Ref<LoginModule> loginModule;
    engine::Ref<engine::SceneObject> loading;
    bool unsubscribed = false;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override { Unsubscribe(); }

private:
    void ShowLoginMenu();
    void Unsubscribe();
    void SetLoading(bool shown) const;

    int attemptHandler_ = 0, successHandler_ = 0, failHandler_ = 0;
};

}  // namespace quorrix
