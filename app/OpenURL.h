#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace quorrix {

// The generic link button: opens the link it is given in the system browser or mail program. A link of
// the Android store's own scheme opens as the store's web page (setting "link_store_web_page").
class OpenURL : public engine::Behaviour {
public:
    static constexpr const char* storeScheme = "market://details?id=";

    static void OpenLink(const std::string& url);
};

}  // namespace quorrix
