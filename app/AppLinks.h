#pragma once

#include <string>

namespace quorrix {

// The addresses the about, settings and new-scan pages open: all settings ("link_facebook",
// "link_twitter", "link_linkedin", "link_angel", "link_website", "link_terms_of_service",
// "support_email", "application_id", "link_ios_store", "link_store_web_page"), empty when unset.
struct AppLinks {
    std::string facebook;
    std::string twitter;
    std::string linkedin;
    std::string angel;
    std::string website;
    std::string termsOfService;
    std::string supportEmail;
    std::string applicationId;
    std::string iosStore;
    // The store's web page that an app page is appended to by id: the desktop has no "market:" handler.
    std::string storeWebPage;

    static AppLinks FromSettings();
};

}  // namespace quorrix
