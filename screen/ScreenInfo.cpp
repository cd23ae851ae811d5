#include "screen/ScreenInfo.h"

#include "engine/os/Screen.h"
#include "engine/scene/SceneManager.h"

#include <cmath>

namespace quorrix {
namespace {

constexpr float kMinPlausibleDpi = 25.0f;
constexpr float kMaxPlausibleDpi = 1000.0f;
constexpr float kFallbackDpi = 150.0f;

engine::Ref<ScreenInfo>& Cached() {
    static engine::Ref<ScreenInfo> cached;
    return cached;
}

}  // namespace

ScreenInfo* ScreenInfo::instance() { return Cached().get(); }

float ScreenInfo::DPI() {
    actualScreenDPI = engine::Screen::dpi();
    if (actualScreenDPI != previousActualScreenDPI) {
        previousActualScreenDPI = actualScreenDPI;
        usedScreenDPI = actualScreenDPI < kMinPlausibleDpi || actualScreenDPI > kMaxPlausibleDpi ? kFallbackDpi
                                                                                                  : actualScreenDPI;
    }
    return usedScreenDPI;
}

void ScreenInfo::ResetState() {
    actualScreenDPI = 0.0f;
    previousActualScreenDPI = -10.0f;
    usedScreenDPI = kFallbackDpi;
    fullScreenWidth = fullScreenHeight = fullScreenWidthSquared = fullScreenHeightSquared = 0.0f;
    diagonal = diagonalInches = 0.0f;
    cachedDPI = 0.0f;
    cachedWidth = cachedHeight = 0;
    screenPropertiesChanged = true;
    forceReturnTrue = true;
    Cached() = nullptr;
}

void ScreenInfo::MeasureProperties() {
    const engine::Resolution resolution = engine::Screen::currentResolution();
    fullScreenWidth = static_cast<float>(resolution.width);
    fullScreenHeight = static_cast<float>(resolution.height);
    fullScreenWidthSquared = fullScreenWidth * fullScreenWidth;
    fullScreenHeightSquared = fullScreenHeight * fullScreenHeight;
    diagonal = std::sqrt(fullScreenWidthSquared + fullScreenHeightSquared);
    diagonalInches = diagonal / DPI();
}

void ScreenInfo::CheckForChanges() {
    const float dpi = DPI();
    bool changed = forceReturnTrue || cachedDPI != dpi;
    if (!changed) changed = cachedWidth != engine::Screen::width() || cachedHeight != engine::Screen::height();
    screenPropertiesChanged = changed;
    if (changed) {
        cachedDPI = dpi;
        cachedWidth = engine::Screen::width();
        cachedHeight = engine::Screen::height();
        MeasureProperties();
    }
    forceReturnTrue = false;
}

void ScreenInfo::OnCreate() {
    // The first one made registers; a later copy finds it there at its first frame and goes.
    if (!Cached()) Cached() = this;
    CheckForChanges();
    sceneLoadedSubscription_ = engine::SceneManager::sceneLoaded.Subscribe(*this, [](engine::Scene&, engine::LoadSceneMode) {
        CheckForChanges();
        forceReturnTrue = true;
    });
}

void ScreenInfo::OnEnable() {
    CheckForChanges();
    forceReturnTrue = true;
}

void ScreenInfo::OnStart() {
    CheckForChanges();
    if (instance() != this) {
        engine::SceneObject::Destroy(&sceneObject());
        return;
    }
    StopRoutine(initialRoutine_);
    initialRoutine_ = StartRoutine(InitialRoutine());
}

void ScreenInfo::OnDestroy() { engine::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedSubscription_); }

engine::Routine ScreenInfo::InitialRoutine() {
    co_await engine::NextFrame{};
    forceReturnTrue = true;
    co_await engine::WaitSeconds{0.5};
    forceReturnTrue = true;
}

}  // namespace quorrix
