/*
 * Works out which screen pixels a canvas covers, how many of them make one canvas unit, and in
 * what order root canvases are listed. pixelRect feeds scaleFactor, and size divides the first by
 * the second, so a change to pixelRect reaches both. Canvases share one enable counter, which
 * settles equal sorting orders.
 */
#include "engine/ui/Canvas.h"

#include "engine/os/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

#include <algorithm>

namespace engine {
namespace {

long nextEnableOrder = 1;

}  // namespace

// rectTransform() dereferences the component unchecked and relies on this step.
void Canvas::OnCreate() {
    if (!GetComponent<RectTransform>()) sceneObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    // A fresh number on each enable puts a re-enabled canvas after the others of equal
    // sortingOrder.
    enableOrder_ = nextEnableOrder++;
    UiRenderer::EnsureRegistered();
}

// Starts at the parent and tests no enabled flag, so disabling an upper canvas does not turn the
// nested one into a root.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->sceneObject().GetComponent<Canvas>()) return false;
    return true;
}

Rect Canvas::pixelRect() const {
    if (renderMode == RenderMode::ScreenSpaceCamera) {
        // A missing camera falls through to the full screen.
        if (Camera* camera = worldCamera.get()) {
            const glm::vec4 r = camera->pixelRect();
            return {r.x, r.y, r.z, r.w};
        }
    }
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->EffectiveScaleFactor(pixelRect().size()) : 1.0f;
}

glm::vec2 Canvas::size() const { return pixelRect().size() / scaleFactor(); }

RectTransform& Canvas::rectTransform() const { return *GetComponent<RectTransform>(); }

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : FindObjectsOfType<Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas() && canvas->GetComponent<RectTransform>())
            roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->enableOrder_ < b->enableOrder_;
    });
    return roots;
}

}  // namespace engine
