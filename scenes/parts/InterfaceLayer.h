#pragma once

#include "engine/scene/Scene.h"

namespace quorrix {

// The persistent interface every screen uses, built once: the event system that turns the pointer into
// interface events, the modal layer with its panels, the fade screen and the warming-up panel, laid out on
// canvases that scale with the window. A second call finds them and builds nothing.
void BuildInterfaceLayer(engine::Scene& scene);

}  // namespace quorrix
