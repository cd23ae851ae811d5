#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RectTransform;

// A control the user can operate: only while it is interactable, enabled, and every canvas group above it
// allows interaction.
class Selectable : public Behaviour {
public:
    bool interactable = true;

    bool IsInteractable() const;
    RectTransform& rectTransform() const;
};

}  // namespace engine
