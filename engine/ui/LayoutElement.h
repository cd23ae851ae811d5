#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

// What a layout group should make of this child: a size below 0 is not set.
class LayoutElement final : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace engine
