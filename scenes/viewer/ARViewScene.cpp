#include <memory>

#include "engine/ar/ARPlane.h"
#include "engine/ar/ARSession.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveObject.h"
#include "engine/scene/SceneObject.h"
#include "scenes/viewer/SceneBuilders.h"
#include "scenes/viewer/ViewerContent.h"
#include "viewer/ar/ARFadePlane.h"
#include "viewer/ar/DragAlongSurface.h"
#include "viewer/ar/EmptyARComponents.h"
#include "viewer/ar/GroundPointText.h"
#include "viewer/ar/PlaceOnPlaneARFoundation.h"
#include "viewer/ar/PlaneMarker.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {

namespace {

using engine::SceneObject;

constexpr glm::vec2 kPlaneExtents{20.0f, 40.0f};
constexpr glm::vec4 kPlaneTint{1.0f, 1.0f, 1.0f, 0.35f};
constexpr float kAboveFloor = 0.01f;
// The primitive plane's side, in units, at a scale of one.
constexpr float kPrimitivePlaneSide = 10.0f;

// What a detected plane shows: a tinted surface that fades when nothing happens, marked while placing.
void DressPlane(engine::ARPlane& plane) {
    SceneObject& surface =
        engine::PrimitiveObject::Create(engine::PrimitiveType::Plane, "PlaneSurface", kPlaneTint, &plane.transform());
    // Just above the studio's own floor, which lies at the plane's height.
    surface.transform().SetLocalPosition({0.0f, kAboveFloor, 0.0f});
    auto* renderer = surface.GetComponent<engine::MeshRenderer>();
    renderer->material().transparent = true;
    renderer->castShadows = false;
    const auto fit = [&surface](engine::ARPlane& changed) {
        const glm::vec2 size = changed.extents() * 2.0f / kPrimitivePlaneSide;
        surface.transform().SetLocalScale({size.x, 1.0f, size.y});
    };
    fit(plane);
    plane.boundaryChanged.Subscribe(surface, fit);
    surface.AddComponent<PlaneMarker>()->markerRenderer = renderer;
    surface.AddComponent<ARFadePlane>()->plane = &plane;
}

}  // namespace

void BuildARViewScene(engine::Scene&, std::shared_ptr<QuorrixAPIRouter> router) {
    PlaybackController& viewer = BuildViewerContent(true, std::move(router));

    SceneObject* origin = SceneObject::Create("AR Session Origin");
    auto* session = origin->AddComponent<engine::ARSession>();
    // The simulated floor is the studio's own, far enough around to be met wherever the camera looks down.
    session->planeExtents = kPlaneExtents;
    session->planeDetected.Subscribe(*origin, DressPlane);
    origin->AddComponent<ARScaleManager>();
    origin->AddComponent<ARButtonIOSCheck>();

    auto* gate = origin->AddComponent<PlaceOnPlaneARFoundation>();
    gate->playbackController = &viewer;
    gate->placedPrefab = viewer.outerContentContainer;
    // A touch that passes the gate places the content where it meets a detected plane.
    gate->onTouchMayPlace.Subscribe(*gate, [gate, session](const engine::Touch& touch) {
        const std::vector<engine::ARRaycastHit> hits = session->Raycast(touch.position);
        SceneObject* content = gate->spawnedObject.get();
        if (hits.empty() || !content) return;
        content->transform().SetPosition(hits.front().point);
        engine::Log::Info("AR content placed at " + GroundPointText(hits.front().point));
        gate->OnPlacedARContent();
    });
    if (SceneObject* content = viewer.outerContentContainer.get())
        content->AddComponent<DragAlongSurface>()->playbackController = &viewer;
}

}  // namespace quorrix
