#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

// A marker placed on objects meant for test backends; its creation step does nothing.
class DestroyOnBackEndProduction final : public engine::Behaviour {};

}  // namespace quorrix
