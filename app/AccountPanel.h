#pragma once

#include "api/QuorrixAPIRouter.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Text;
}

namespace quorrix {

class LoginModule;

// Shows the logged-in user's display name and offers logout; it hides itself when the user logs out.
class AccountPanel : public engine::Behaviour {
public:
    engine::Ref<QuorrixAPIRouter> router;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<LoginModule> loginModule;

    void SetVisibility(bool visible);
    void Logout();

protected:
    void OnCreate() override;
    // Each time it is shown, so that the next user's name replaces the last one's.
    void OnEnable() override;

private:
    engine::Routine ShowNameOnceLoggedIn();
};

}  // namespace quorrix
