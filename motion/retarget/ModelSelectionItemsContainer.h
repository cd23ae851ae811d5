#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

class ModelSelectionItem;

// The row of picker buttons: which colours mark the chosen one, and the row's sizes per orientation.
class ModelSelectionItemsContainer : public engine::Behaviour {
public:
    std::vector<engine::Ref<ModelSelectionItem>> modelSelectionItems;
    glm::vec4 selectedColor{1.0f, 0.92f, 0.016f, 1.0f};
    glm::vec4 deselectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    float portraitWidth = 310.0f;
    float portraitBottom = 350.0f;
    float landscapeWidth = 490.0f;
    float landscapeBottom = 150.0f;
    engine::Ref<engine::SceneObject> credits;
    bool adaptToLandscape = true;

    // The cached container, else the first one among the loaded scenes (then cached); null when none.
    static ModelSelectionItemsContainer* instance();

private:
    static inline engine::Ref<ModelSelectionItemsContainer> _instance;
};

}  // namespace quorrix
