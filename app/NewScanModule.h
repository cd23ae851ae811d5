#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

// The new-scan page's link buttons: the app's store pages and the maker's web site.
class NewScanModule : public engine::Behaviour {
public:
    void TriggerAppStoreLink_iOSAppStore();
    void TriggerAppStoreLink_GoolPlayStore();
    void TriggerWebsiteLink();
};

}  // namespace quorrix
