#pragma once

#include "engine/scene/Transform.h"

namespace quorrix {

// The live-mode screen's speed test: a button, a panel that waits while the rate is measured, and the verdict
// with the rate the simulated engine measured.
void BuildSpeedTestPanel(engine::Transform& canvas);

}  // namespace quorrix
