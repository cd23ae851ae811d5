/*
 * Turns button presses into opened links: every handler reads the settings afresh through
 * AppLinks, picks its address and hands it to OpenURL.
 */
#include "app/AboutScreen.h"

#include "app/AppLinks.h"
#include "app/OpenURL.h"

namespace quorrix {

void AboutScreen::FacebookBtn() { OpenURL::OpenLink(AppLinks::FromSettings().facebook); }
void AboutScreen::TwitterBtn() { OpenURL::OpenLink(AppLinks::FromSettings().twitter); }
void AboutScreen::LinkedinBtn() { OpenURL::OpenLink(AppLinks::FromSettings().linkedin); }
void AboutScreen::AngelBtn() { OpenURL::OpenLink(AppLinks::FromSettings().angel); }
void AboutScreen::VisitSiteBtn() { OpenURL::OpenLink(AppLinks::FromSettings().website); }
void AboutScreen::TermsOfServiceBtn() { OpenURL::OpenLink(AppLinks::FromSettings().termsOfService); }
void AboutScreen::ContactBtn() {
    OpenURL::OpenLink("mailto:" + AppLinks::FromSettings().supportEmail + "?subject:&body:");
}
// The setting must hold the bare application id, since the scheme is put in front here.
void AboutScreen::RateAppBtn() { OpenURL::OpenLink(OpenURL::storeScheme + AppLinks::FromSettings().applicationId); }

}  // namespace quorrix
