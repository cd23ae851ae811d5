#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

// Components of the AR scene without fields or behaviour of their own.
class ARButtonIOSCheck : public engine::Behaviour {};
class ARScaleManager : public engine::Behaviour {};

}  // namespace quorrix
