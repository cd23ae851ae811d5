/*
 * Polls the resolution late in each frame against the copy taken in OnEnable, which sets the
 * baseline without raising events. A change from 1080x1920 to 1920x1080 raises OnResolutionChange,
 * switches both system bars and then raises OnOrientationChange; 800x600 to 1024x768 raises only
 * the first.
 */
#include "screen/ScreenWatcher.h"

#include "engine/os/SystemBars.h"

namespace quorrix {

engine::ScreenOrientation ScreenWatcher::GetOrientation(const engine::Resolution& resolution) {
    return resolution.height < resolution.width ? engine::ScreenOrientation::LandscapeLeft
                                                : engine::ScreenOrientation::Portrait;
}

void ScreenWatcher::OnEnable() {
    res = engine::Screen::currentResolution();
    orientation = GetOrientation(res);
}

void ScreenWatcher::OnLateUpdate() {
    const engine::Resolution now = engine::Screen::currentResolution();
    if (now.width == res.width && now.height == res.height) return;
    res = now;
    // Listeners run before orientation is updated: the field still holds the old value, while
    // GetOrientation() already works from the new res.
    OnResolutionChange.Invoke(res, engine::Screen::dpi());
    const engine::ScreenOrientation turned = GetOrientation(res);
    if (turned == orientation) return;
    orientation = turned;
    const engine::SystemBarState bars = turned == engine::ScreenOrientation::LandscapeLeft
                                            ? engine::SystemBarState::TranslucentOverContent
                                            : engine::SystemBarState::Visible;
    engine::SystemBars::SetNavigationBarState(bars);
    engine::SystemBars::SetStatusBarState(bars);
    OnOrientationChange.Invoke(orientation);
}

}  // namespace quorrix
