/*
 * Passes every button press on to the router's method of the same name, so the page addresses stay
 * out of this class; until a router is set, a press does nothing and reports nothing.
 */
#include "app/SettingsScreen.h"

namespace quorrix {

void SettingsScreen::OpenMyProfileURL() const {
    if (apiRouter) apiRouter->OpenMyProfileURL();
}
void SettingsScreen::OpenMySubscriptionsURL() const {
    if (apiRouter) apiRouter->OpenMySubscriptionsURL();
}
void SettingsScreen::OpenMyTransactionsURL() const {
    if (apiRouter) apiRouter->OpenMyTransactionsURL();
}
void SettingsScreen::OpenPaymentMethodURL() const {
    if (apiRouter) apiRouter->OpenPaymentMethodURL();
}
void SettingsScreen::OpenBillingAddressURL() const {
    if (apiRouter) apiRouter->OpenBillingAddressURL();
}
void SettingsScreen::OpenLearnURL() const {
    if (apiRouter) apiRouter->OpenLearnURL();
}

}  // namespace quorrix
