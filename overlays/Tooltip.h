#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// A hint shown at start (always, or during the first visits to the viewer) and on demand; it can hide
// itself after a while.
class Tooltip : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> tooltipGO;
    bool showOnStart = false;
    int showOnStartFirstXTimesInVisualizer = -1;
    // Seconds; -1 keeps it up.
    float autoHideAfterTime = -1.0f;
    double showTriggeredTime = 0.0;

    void Show();
    void Hide();

protected:
    void OnEnable() override { ShowOrHideForStart(); }
    void OnStart() override { ShowOrHideForStart(); }
    void OnDisable() override { Hide(); }

private:
    void ShowOrHideForStart();
    engine::Routine AutoHide();

    engine::RoutineHandle autoHide_;
};

}  // namespace quorrix
