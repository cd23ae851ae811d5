#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

// Clips the drawing of everything below it to its rectangle, and the pointer too.
class RectMask2D final : public Behaviour {};

}  // namespace engine
