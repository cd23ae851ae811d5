#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/Behaviour.h"
#include "motion/retarget/CreditsUI.h"

namespace quorrix {

// A picker button: pressing it chooses catalogue entry `targetIndex` and marks itself as the chosen one.
class ModelSelectionItem : public engine::Behaviour {
public:
    int targetIndex = 0;
    glm::vec4 outlineColor{1.0f};  // the colour of the button's outline image
    bool autoSwap = false;
    engine::Ref<CreditsUI> credits;

    void ButtonClickhandler();
    void ShowSelected(bool selected);

protected:
    void OnCreate() override;
};

}  // namespace quorrix
