#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

// Keeps its rectangle at `aspectRatio` (width / height), applied each frame late and on demand.
class AspectRatioFitter final : public Behaviour {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.0f;

    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void OnLateUpdate() override { Apply(); }
};

}  // namespace engine
