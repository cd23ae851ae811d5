/*
 * Maps ten parameterless methods onto the static SystemBars setters, so that a button can call
 * each without arguments. A call passes one fixed state and nothing is remembered here, so the
 * newest call for a bar replaces the one before. The two bars are set apart from each other, save
 * in StatusBarVisible.
 */
#include "ui/AndroidSafeAreaDebug.h"

#include "engine/os/SystemBars.h"

namespace quorrix {

using engine::SystemBars;
using engine::SystemBarState;

void AndroidSafeAreaDebug::StatusBarHidden() { SystemBars::SetStatusBarState(SystemBarState::Hidden); }
void AndroidSafeAreaDebug::StatusBarUnknown() { SystemBars::SetStatusBarState(SystemBarState::Unknown); }
void AndroidSafeAreaDebug::StatusBarVisible() {
    SystemBars::SetStatusBarState(SystemBarState::Visible);
    // To see the status bar without the navigation bar, call NavBarHidden after this method, since
    // an earlier call is overwritten here.
    SystemBars::SetNavigationBarState(SystemBarState::Visible);
}
void AndroidSafeAreaDebug::StatusBarTranslucentOverContent() {
    SystemBars::SetStatusBarState(SystemBarState::TranslucentOverContent);
}
void AndroidSafeAreaDebug::StatusBarTVisibleOverContent() {
    SystemBars::SetStatusBarState(SystemBarState::VisibleOverContent);
}
void AndroidSafeAreaDebug::NavBarHidden() { SystemBars::SetNavigationBarState(SystemBarState::Hidden); }
void AndroidSafeAreaDebug::NavBarUnknown() { SystemBars::SetNavigationBarState(SystemBarState::Unknown); }
void AndroidSafeAreaDebug::NavBarVisible() { SystemBars::SetNavigationBarState(SystemBarState::Visible); }
void AndroidSafeAreaDebug::NavBarTranslucentOverContent() {
    SystemBars::SetNavigationBarState(SystemBarState::TranslucentOverContent);
}
void AndroidSafeAreaDebug::NavBarTVisibleOverContent() {
    SystemBars::SetNavigationBarState(SystemBarState::VisibleOverContent);
}

}  // namespace quorrix
