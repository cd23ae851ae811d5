/*
 * Walks the canvases' object trees in drawing order and hands each active graphic to a visitor
 * with the clip that applies to it. Raycast uses the same walk as drawing does and reverses its
 * result, so what is drawn last is hit first.
 */
#include "engine/ui/UiTraversal.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/common.hpp>

namespace engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min(), b.min());
    // Rectangles that do not meet give an empty one, not a negative size: 0 to 10 against 20 to 30
    // becomes 20 to 20.
    const glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return Rect::MinMax(lo, hi);
}

// The clip is passed by value, so a mask narrows its own object and descendants but not its
// siblings.
void Walk(const SceneObject& object, Rect clip, const Canvas& root, const UiTraversal::Visit& visit) {
    if (!object.activeInHierarchy()) return;
    // Returning here skips the whole subtree below a disabled nested canvas. The root's own
    // enabled state is not tested in this walk.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas != &root && !canvas->enabled()) return;
    if (const RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        if (const RectTransform* rt = object.GetComponent<RectTransform>()) clip = Intersect(clip, rt->ScreenRect());
    }
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->isActiveAndEnabled()) visit(*graphic, clip);
    // Children may be added by a visit; take the list as it is now.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) Walk(child->sceneObject(), clip, root, visit);
}

}  // namespace

void UiTraversal::ForEachGraphic(const Visit& visit) {
    for (Canvas* canvas : Canvas::RootCanvasesInOrder()) Walk(canvas->sceneObject(), canvas->pixelRect(), *canvas, visit);
}

std::vector<Graphic*> UiTraversal::Raycast(glm::vec2 screen) {
    std::vector<Graphic*> hits;
    ForEachGraphic([&](Graphic& graphic, const Rect& clip) {
        // The clip test keeps parts hidden by a mask from catching the pointer.
        if (!graphic.raycastTarget || !clip.Contains(screen)) return;
        if (!CanvasGroup::AllowsRaycasts(graphic.sceneObject())) return;
        if (graphic.HitTest(screen)) hits.push_back(&graphic);
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace engine
