#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// The root of an interface drawn over the screen (overlay) or over one camera's viewport. Root canvases draw
// and take pointer events in increasing sortingOrder (equal orders in the order they were enabled). A canvas
// below another one only switches its part of the tree on and off with its enabled flag.
class Canvas final : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;

    bool isRootCanvas() const;
    // The screen pixels it covers: the screen, or its camera's viewport in camera space.
    Rect pixelRect() const;
    // From its canvas scaler when it has one, else 1.
    float scaleFactor() const;
    // The canvas area in canvas units.
    glm::vec2 size() const;
    RectTransform& rectTransform() const;

    // Enabled root canvases on active objects, in drawing order.
    static std::vector<Canvas*> RootCanvasesInOrder();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    long enableOrder_ = 0;
};

}  // namespace engine
