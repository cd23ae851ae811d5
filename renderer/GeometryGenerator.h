#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

// Lays a square grid of small dots on the floor.
class GeometryGenerator final : public engine::Behaviour {
public:
    float dotSize = 0.003f;
    float dotDistance = 1.0f;
    int numberOfDots = 20;
    engine::Ref<engine::SceneObject> GridContainer;
    glm::vec4 dotColor{1.0f};

    // numberOfDots x numberOfDots flat squares named "gp<i><j>", tagged "Grid Square", centred on the origin,
    // then coloured by the scene controller's colours.
    void GenerateGrid();

protected:
    void OnStart() override;

private:
    // Found by its name; holds the colours.
    engine::Ref<engine::SceneObject> SceneController;
};

}  // namespace quorrix
