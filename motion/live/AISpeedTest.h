#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace quorrix {

// Tells the user whether the device runs live animation fast enough, from a frame rate measured elsewhere.
class AISpeedTest : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::SceneObject> loadingGroup, resultsGroup;
    engine::Ref<engine::UiImage> rim;
    engine::Ref<engine::Text> fpsText, description;
    engine::Ref<engine::Button> startButton;
    glm::vec4 greatColor{0.20f, 0.78f, 0.35f, 1.0f};
    glm::vec4 goodColor{0.95f, 0.70f, 0.15f, 1.0f};
    glm::vec4 badColor{0.90f, 0.22f, 0.20f, 1.0f};
    int calculationSeconds = 5;
    int simulatedFps = 30;

    // Shows the loading group, then the verdict for `simulatedFps` after `calculationSeconds`.
    void StartAITest();
    void CompleteAITest(int fps);

private:
    engine::Routine Calculate();
};

}  // namespace quorrix
