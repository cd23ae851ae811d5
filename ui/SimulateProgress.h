#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Slider.h"

namespace quorrix {

// A slider that fills over `simulationTime` seconds to suggest progress.
class SimulateProgress : public engine::Behaviour {
public:
    float simulationTime = 1.0f;
    engine::Ref<engine::Slider> slider;

    // Starts a fill; a second one runs beside the first.
    void Simulate();

protected:
    // Scene data is set after the component is made, so the slider is emptied as it starts.
    void OnStart() override;

private:
    engine::Routine Fill();
};

}  // namespace quorrix
