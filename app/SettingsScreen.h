#pragma once

#include "api/QuorrixAPIRouter.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// The settings page's buttons, each opening one of the account's web pages below the backend's site.
class SettingsScreen : public engine::Behaviour {
public:
    engine::Ref<QuorrixAPIRouter> apiRouter;

    void OpenMyProfileURL() const;
    void OpenMySubscriptionsURL() const;
    void OpenMyTransactionsURL() const;
    void OpenPaymentMethodURL() const;
    void OpenBillingAddressURL() const;
    void OpenLearnURL() const;
};

}  // namespace quorrix
