#pragma once

namespace engine {

enum class SystemBarState { Unknown = 0, Visible = 1, VisibleOverContent = 2, TranslucentOverContent = 3, Hidden = 4 };

// The phone's status and navigation bars; on the desktop the states are recorded for whoever reads them.
class SystemBars {
public:
    static SystemBarState statusBarState();
    static SystemBarState navigationBarState();
    static void SetStatusBarState(SystemBarState state);
    static void SetNavigationBarState(SystemBarState state);
    // Both back to Visible (tests).
    static void Reset();
};

}  // namespace engine
