#pragma once

#include "engine/core/SystemState.h"

namespace engine {

class Runtime;

enum class SystemBarState { Unknown = 0, Visible = 1, VisibleOverContent = 2, TranslucentOverContent = 3, Hidden = 4 };

// The phone's status and navigation bars; on the desktop the states are recorded for whoever reads them.
// Each runtime starts with both visible.
class SystemBars {
public:
    static SystemBarState statusBarState();
    static SystemBarState navigationBarState();
    static void SetStatusBarState(SystemBarState state);
    static void SetNavigationBarState(SystemBarState state);
    // Both back to Visible (tests).
    static void Reset();

private:
    friend class Runtime;
    static SystemState NewSystem();
};

}  // namespace engine
