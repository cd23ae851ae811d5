#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

// Marks the AR button of a studio; every desktop here is a supported device, so it does nothing.
class HideARButtonNoSupportedDevices : public engine::Behaviour {};

}  // namespace quorrix
