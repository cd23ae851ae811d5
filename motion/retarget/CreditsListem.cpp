/*
 * Stores a row's link and builds its rich text from the same call, so label, button and click
 * agree; an empty link makes the click do nothing.
 */
#include "motion/retarget/CreditsListem.h"

#include "engine/os/UrlOpener.h"

namespace quorrix {

void CreditsListem::SetData(const std::string& labelText, const std::string& link) {
    linkURL = link;
    labelValue = link.empty() ? labelText : "<u>" + labelText + "</u>  <sprite name=iconexternallink>";
    if (buttonExternalLink) buttonExternalLink->SetActive(!link.empty());
}

void CreditsListem::ButtonClickHandlerExternalLink() const {
    if (!linkURL.empty()) engine::UrlOpener::Open(linkURL);
}

}  // namespace quorrix
