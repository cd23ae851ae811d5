/*
 * Applies two settings once at start; ScreenWatcher may change the status bar on a later turn.
 */
#include "screen/SetTargetFramerate.h"

#include "engine/core/Time.h"
#include "engine/os/SystemBars.h"

namespace quorrix {

void SetTargetFramerate::OnStart() {
    engine::Time::SetTargetFrameRate(60);
    engine::SystemBars::SetStatusBarState(engine::SystemBarState::Visible);
}

}  // namespace quorrix
