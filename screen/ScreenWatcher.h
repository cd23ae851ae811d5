#pragma once

#include "common/Singleton.h"
#include "engine/core/Event.h"
#include "engine/os/Screen.h"

namespace quorrix {

// The shared observer of the screen: late in each frame it raises a resolution change when the size changed,
// then an orientation change when landscape and portrait swapped (a square screen is portrait).
class ScreenWatcher : public Singleton<ScreenWatcher> {
public:
    engine::ScreenOrientation orientation = engine::ScreenOrientation::Portrait;
    engine::Resolution res;
    engine::Event<engine::ScreenOrientation> OnOrientationChange;
    engine::Event<engine::Resolution, float> OnResolutionChange;

    engine::ScreenOrientation GetOrientation() const { return GetOrientation(res); }
    static engine::ScreenOrientation GetOrientation(const engine::Resolution& resolution);

protected:
    void OnEnable() override;
    void OnLateUpdate() override;
};

}  // namespace quorrix
