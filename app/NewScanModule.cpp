/*
 * Opens the app's store pages and the web site from settings read at each press; one store address
 * is scheme plus application id.
 */
#include "app/NewScanModule.h"

#include "app/AppLinks.h"
#include "app/OpenURL.h"

namespace quorrix {

void NewScanModule::TriggerAppStoreLink_iOSAppStore() { OpenURL::OpenLink(AppLinks::FromSettings().iosStore); }
void NewScanModule::TriggerAppStoreLink_GoolPlayStore() {
    OpenURL::OpenLink(OpenURL::storeScheme + AppLinks::FromSettings().applicationId);
}
void NewScanModule::TriggerWebsiteLink() { OpenURL::OpenLink(AppLinks::FromSettings().website); }

}  // namespace quorrix
