#include "motion/retarget/CreditsListem.h"

namespace quorrix {

void CreditsListem::SetData(const std::string& labelText, const std::string& link) {
    linkURL = link;
    labelValue = link.empty() ? labelText : "<u>" + labelText + "</u>  <sprite name=iconexternallink>";
    if (buttonExternalLink) buttonExternalLink->SetActive(!link.empty());
}

}  // namespace quorrix
