#include "engine/os/SystemBars.h"

namespace engine {
namespace {

SystemBarState& Status() {
    static SystemBarState state = SystemBarState::Visible;
    return state;
}

SystemBarState& Navigation() {
    static SystemBarState state = SystemBarState::Visible;
    return state;
}

}  // namespace

SystemBarState SystemBars::statusBarState() { return Status(); }
SystemBarState SystemBars::navigationBarState() { return Navigation(); }
void SystemBars::SetStatusBarState(SystemBarState state) { Status() = state; }
void SystemBars::SetNavigationBarState(SystemBarState state) { Navigation() = state; }

void SystemBars::Reset() {
    Status() = SystemBarState::Visible;
    Navigation() = SystemBarState::Visible;
}

}  // namespace engine
