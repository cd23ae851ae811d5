#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Measures the screen: its density (implausible readings are taken as 150 dpi), size and diagonal, and
// whether any of them changed since the last check. The check runs at creation, enabling, start, every
// frame and every scene load; forceReturnTrue makes the next check report a change.
class ScreenInfo : public engine::Behaviour {
public:
    static inline float actualScreenDPI = 0.0f;
    static inline float previousActualScreenDPI = -10.0f;
    static inline float usedScreenDPI = 150.0f;
    static inline float fullScreenWidth = 0.0f;
    static inline float fullScreenHeight = 0.0f;
    static inline float fullScreenWidthSquared = 0.0f;
    static inline float fullScreenHeightSquared = 0.0f;
    static inline float diagonal = 0.0f;
    static inline float diagonalInches = 0.0f;
    static inline float cachedDPI = 0.0f;
    static inline int cachedWidth = 0;
    static inline int cachedHeight = 0;
    static inline bool screenPropertiesChanged = true;
    static inline bool forceReturnTrue = true;

    // The one registered at creation while no other was alive, or null.
    static ScreenInfo* instance();
    static float DPI();
    static bool ScreenPropertiesChanged() { return screenPropertiesChanged; }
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

    engine::RoutineHandle initialRoutine_;
    int sceneLoadedSubscription_ = 0;
};

}  // namespace quorrix
