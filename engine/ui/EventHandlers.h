#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// What a component implements to take pointer and selection events from the event system.
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

// The enabled components of `object` that implement handler H.
template <class H>
std::vector<H*> HandlersOn(const SceneObject& object) {
    std::vector<H*> found;
    for (const auto& component : object.components()) {
        if (!component->IsAlive()) continue;
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (behaviour && !behaviour->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<H*>(component.get())) found.push_back(handler);
    }
    return found;
}

// The nearest object at or above `start` with an enabled handler H.
template <class H>
SceneObject* FindHandlerObject(SceneObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->sceneObject()).empty()) return &t->sceneObject();
    return nullptr;
}

// Calls `call(handler)` for every handler H of `object`; false when it has none.
template <class H, class F>
bool Execute(SceneObject* object, F&& call) {
    if (!object || !object->IsAlive()) return false;
    const auto handlers = HandlersOn<H>(*object);
    for (H* handler : handlers) call(*handler);
    return !handlers.empty();
}

}  // namespace engine
