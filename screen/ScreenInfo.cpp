/*
 * Keeps density, size and diagonal in static state, so callers can read them without an instance.
 * CheckForChanges compares fresh readings with the cached ones, measures again on a difference and
 * clears forceReturnTrue as it ends. The hooks that raise the flag again after their own check
 * therefore make the following check report a change too. Only the registered instance goes on to
 * run the start-up routine.
 */
#include "screen/ScreenInfo.h"

#include "engine/os/Screen.h"
#include "engine/scene/SceneManager.h"

#include <cmath>

namespace quorrix {
namespace {

constexpr float kMinPlausibleDpi = 25.0f;
constexpr float kMaxPlausibleDpi = 1000.0f;
constexpr float kFallbackDpi = 150.0f;

}  // namespace

ScreenInfo* ScreenInfo::instance() { return instance_.get(); }

// The range test runs only when the raw reading differs from the previous one; the initial -10
// makes the first reading count as new. A reading of 20 gives 150, while 25 and 1000 themselves
// are kept.
float ScreenInfo::DPI() {
    actualScreenDPI_ = engine::Screen::dpi();
    if (actualScreenDPI_ != previousActualScreenDPI_) {
        previousActualScreenDPI_ = actualScreenDPI_;
        const bool implausible = actualScreenDPI_ < kMinPlausibleDpi || actualScreenDPI_ > kMaxPlausibleDpi;
        usedScreenDPI_ = implausible ? kFallbackDpi : actualScreenDPI_;
    }
    return usedScreenDPI_;
}

void ScreenInfo::ResetState() {
    actualScreenDPI_ = 0.0f;
    previousActualScreenDPI_ = -10.0f;
    usedScreenDPI_ = kFallbackDpi;
    fullScreenWidth_ = fullScreenHeight_ = fullScreenWidthSquared_ = fullScreenHeightSquared_ = 0.0f;
    diagonal_ = diagonalInches_ = 0.0f;
    cachedDPI_ = 0.0f;
    cachedWidth_ = cachedHeight_ = 0;
    screenPropertiesChanged_ = true;
    forceReturnTrue = true;
    instance_ = nullptr;
}

void ScreenInfo::MeasureProperties() {
    const engine::Resolution resolution = engine::Screen::currentResolution();
    fullScreenWidth_ = static_cast<float>(resolution.width);
    fullScreenHeight_ = static_cast<float>(resolution.height);
    fullScreenWidthSquared_ = fullScreenWidth_ * fullScreenWidth_;
    fullScreenHeightSquared_ = fullScreenHeight_ * fullScreenHeight_;
    diagonal_ = std::sqrt(fullScreenWidthSquared_ + fullScreenHeightSquared_);
    // DPI() never gives zero, so the division holds. At 3000 by 4000 pixels and 500 dpi the
    // diagonal is 5000 pixels, or 10 inches.
    diagonalInches_ = diagonal_ / DPI();
}

void ScreenInfo::CheckForChanges() {
    const float dpi = DPI();
    bool changed = forceReturnTrue || cachedDPI_ != dpi;
    if (!changed) changed = cachedWidth_ != engine::Screen::width() || cachedHeight_ != engine::Screen::height();
    screenPropertiesChanged_ = changed;
    if (changed) {
        cachedDPI_ = dpi;
        cachedWidth_ = engine::Screen::width();
        cachedHeight_ = engine::Screen::height();
        MeasureProperties();
    }
    forceReturnTrue = false;
}

void ScreenInfo::OnCreate() {
    // The first one made registers; a later copy finds it there at its first frame and goes.
    if (!instance_) instance_ = this;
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

// Forces two more change reports, one after the next frame and one half a second later, whatever
// the readings say.
engine::Routine ScreenInfo::InitialRoutine() {
    co_await engine::NextFrame{};
    forceReturnTrue = true;
    co_await engine::WaitSeconds{0.5};
    forceReturnTrue = true;
}

}  // namespace quorrix
