/*
 * Builds the floor grid as separate quads under GridContainer, then shifts the container so that
 * the grid spreads around the origin, and last has the scene controller recolour the dots. Each
 * GenerateGrid call adds a new set of dots and removes none.
 */
#include "renderer/GeometryGenerator.h"

#include <string>

#include "renderer/ColorControls.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveObject.h"
#include "renderer/SceneLookup.h"

namespace quorrix {

void GeometryGenerator::OnStart() { SceneController = SceneLookup::Find("SceneController"); }

void GeometryGenerator::GenerateGrid() {
    if (!GridContainer) return;
    engine::Transform& container = GridContainer->transform();
    for (int i = 0; i < numberOfDots; ++i) {
        for (int j = 0; j < numberOfDots; ++j) {
            engine::SceneObject& dot = engine::PrimitiveObject::Create(
                engine::PrimitiveType::Quad, "gp" + std::to_string(i) + std::to_string(j), dotColor);
            engine::Transform& placement = dot.transform();
            // The local scale, angles and position come after the parent is set, so they count
            // from the container and replace whatever attaching did to them.
            placement.SetParent(&container, true);
            placement.SetLocalScale({dotSize, dotSize, 0.001f});
            placement.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            placement.SetLocalPosition({dotDistance * static_cast<float>(i), 0.0f, dotDistance * static_cast<float>(j)});
            dot.SetTag("Grid Square");
            dot.SetLayer(GridContainer->layer());
            // Flat on the floor: their shadow would not show, and they would stretch the light's box over the grid.
            dot.GetComponent<engine::MeshRenderer>()->castShadows = false;
        }
    }
    const float half = static_cast<float>(numberOfDots / 2);
    container.SetLocalPosition({-half, 0.001f, -half});

    // Looked up again, so the call does not depend on OnStart having run; it comes after the
    // loops, when the dots exist to be coloured.
    SceneController = SceneLookup::Find("SceneController");
    if (SceneController)
        if (auto* colours = SceneController->GetComponent<ColorControls>()) colours->SetDotsColor();
}

}  // namespace quorrix
