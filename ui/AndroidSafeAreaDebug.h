#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

// Buttons for a developer to set the phone's status and navigation bars by hand.
class AndroidSafeAreaDebug : public engine::Behaviour {
public:
    void StatusBarHidden();
    void StatusBarUnknown();
    // Also shows the navigation bar.
    void StatusBarVisible();
    void StatusBarTranslucentOverContent();
    void StatusBarTVisibleOverContent();
    void NavBarHidden();
    void NavBarUnknown();
    void NavBarVisible();
    void NavBarTranslucentOverContent();
    void NavBarTVisibleOverContent();
};

}  // namespace quorrix
