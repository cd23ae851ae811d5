/*
 * Empties the slider at start and, on request, adds up frame times in a routine to fill it.
 */
#include "ui/SimulateProgress.h"

#include "engine/core/Time.h"

namespace quorrix {

void SimulateProgress::OnStart() {
    if (slider) slider->SetValue(0.0f);
}

void SimulateProgress::Simulate() { StartRoutine(Fill()); }

engine::Routine SimulateProgress::Fill() {
    float t = 0.0f;
    // A time of zero or less skips the loop, and with it the division.
    while (t < simulationTime) {
        t += static_cast<float>(engine::Time::deltaTime());
        if (slider) slider->SetValue(t / simulationTime);
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
}

}  // namespace quorrix
