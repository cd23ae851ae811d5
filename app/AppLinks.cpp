/*
 * Collects the configured addresses into a fresh AppLinks, read again on every FromSettings call.
 */
#include "app/AppLinks.h"

#include "engine/storage/Settings.h"

namespace quorrix {

AppLinks AppLinks::FromSettings() {
    AppLinks links;
    using engine::Settings;
    // The keys are the stored names and differ from the members', so renaming a member must leave
    // its key alone: termsOfService is read from "link_terms_of_service".
    Settings::ReadInto("link_facebook", links.facebook);
    Settings::ReadInto("link_twitter", links.twitter);
    Settings::ReadInto("link_linkedin", links.linkedin);
    Settings::ReadInto("link_angel", links.angel);
    Settings::ReadInto("link_website", links.website);
    Settings::ReadInto("link_terms_of_service", links.termsOfService);
    Settings::ReadInto("support_email", links.supportEmail);
    Settings::ReadInto("application_id", links.applicationId);
    Settings::ReadInto("link_ios_store", links.iosStore);
    Settings::ReadInto("link_store_web_page", links.storeWebPage);
    return links;
}

}  // namespace quorrix
