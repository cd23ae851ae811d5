#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

// The about page's buttons: the maker's public pages, the terms of service, a mail to support and the
// store's rating page.
class AboutScreen : public engine::Behaviour {
public:
    void FacebookBtn();
    void TwitterBtn();
    void LinkedinBtn();
    void AngelBtn();
    void VisitSiteBtn();
    void TermsOfServiceBtn();
    void ContactBtn();
    void RateAppBtn();
};

}  // namespace quorrix
