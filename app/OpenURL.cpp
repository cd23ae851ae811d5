/*
 * Swaps the store scheme for the settings' store page address, keeping what follows the prefix,
 * then passes the link on and logs a refusal.
 */
#include "app/OpenURL.h"

#include "app/AppLinks.h"
#include "engine/core/Log.h"
#include "engine/os/UrlOpener.h"

namespace quorrix {

void OpenURL::OpenLink(const std::string& url) {
    std::string link = url;
    if (link.starts_with(storeScheme))
        link = AppLinks::FromSettings().storeWebPage + link.substr(std::string_view(storeScheme).size());
    engine::Log::Info("Opening link: " + link);
    if (!engine::UrlOpener::Open(link)) engine::Log::Warning("The link cannot be opened: '" + link + "'");
}

}  // namespace quorrix
