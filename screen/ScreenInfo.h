#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Measures the screen: its density (implausible readings are taken as 150 dpi), size and diagonal, and
// whether any of them changed since the last check. The check runs at creation, enabling, start, every
// frame and every scene load; forceReturnTrue makes the next check report a change.
class ScreenInfo : public engine::Behaviour {
public:
    // Set by whoever knows the screen is about to change (the bridge, the scene mode).
    static inline bool forceReturnTrue = true;

    // The one registered at creation while no other was alive, or null.
    static ScreenInfo* instance();
    static float DPI();
    static bool ScreenPropertiesChanged() { return screenPropertiesChanged_; }
    // The screen's diagonal at the last measurement, in pixels and in inches.
    static float diagonal() { return diagonal_; }
    static float diagonalInches() { return diagonalInches_; }
    // Back to the values at program start (tests).
    static void ResetState();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override { CheckForChanges(); }
    void OnDestroy() override;

private:
    static void CheckForChanges();
    static void MeasureProperties();
    engine::Routine InitialRoutine();

    // The last density readings and the one in use.
    static inline float actualScreenDPI_ = 0.0f;
    static inline float previousActualScreenDPI_ = -10.0f;
    static inline float usedScreenDPI_ = 150.0f;
    // The last measurement.
    static inline float fullScreenWidth_ = 0.0f;
    static inline float fullScreenHeight_ = 0.0f;
    static inline float fullScreenWidthSquared_ = 0.0f;
    static inline float fullScreenHeightSquared_ = 0.0f;
    static inline float diagonal_ = 0.0f;
    static inline float diagonalInches_ = 0.0f;
    // What the last change check saw.
    static inline float cachedDPI_ = 0.0f;
    static inline int cachedWidth_ = 0;
    static inline int cachedHeight_ = 0;
    static inline bool screenPropertiesChanged_ = true;

    static inline engine::Ref<ScreenInfo> instance_;
    engine::RoutineHandle initialRoutine_;
    int sceneLoadedSubscription_ = 0;
};

}  // namespace quorrix
