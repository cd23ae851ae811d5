/*
 * Turns touches and the mouse into calls on handler components, taking touches first, then hover,
 * then scroll in each update. A touch has an entry in pointers_ from its start to its end; Press
 * stores the targets there, and Move and Release act on them. Targets come from the topmost
 * raycast hit, climbing to the nearest ancestor with the wanted handler. They are held as Refs and
 * looked up again between calls, since a handler may destroy objects.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTraversal.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {
namespace {

Ref<EventSystem> currentSystem;

SceneObject* TopHit(glm::vec2 screen) {
    const auto hits = UiTraversal::Raycast(screen);
    return hits.empty() ? nullptr : &hits.front()->sceneObject();
}

// Lists the object and all its ancestors, or nothing for null; hover compares two such chains.
std::vector<Ref<SceneObject>> ChainFrom(SceneObject* object) {
    std::vector<Ref<SceneObject>> chain;
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) chain.emplace_back(&t->sceneObject());
    return chain;
}

bool Contains(const std::vector<Ref<SceneObject>>& chain, const SceneObject* object) {
    return std::any_of(chain.begin(), chain.end(), [object](const Ref<SceneObject>& r) { return r.get() == object; });
}

}  // namespace

EventSystem* EventSystem::current() { return currentSystem.get(); }

void EventSystem::OnEnable() {
    // The system enabled last takes over. OnDisable checks for itself first, so disabling an older
    // system leaves the newer one in charge.
    currentSystem = this;
    // Looks up the current system on each call instead of capturing this one, so the query does
    // not hold on to a particular instance.
    Input::SetPointerOverUIQuery([](glm::vec2 position) {
        const EventSystem* system = current();
        return system && system->IsPointerOverGameObject(position);
    });
}

void EventSystem::OnDisable() {
    if (currentSystem.get() == this) {
        currentSystem = nullptr;
        Input::SetPointerOverUIQuery(nullptr);
    }
}

bool EventSystem::IsPointerOverGameObject(glm::vec2 screen) const { return !UiTraversal::Raycast(screen).empty(); }

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    if (selected_.get() == object) return;
    SceneObject* previous = selected_.get();
    // Stored before the handlers run, so one that asks for the selection sees the new object.
    selected_ = object;
    Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::OnUpdate() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        ProcessTouch(Input::GetTouch(i));
    }
    ProcessHover(Input::mousePosition());
    ProcessScroll(Input::mousePosition(), Input::mouseScrollDelta());
}

void EventSystem::ProcessTouch(const Touch& touch) {
    const TouchPhase touchPhase = touch.phase;
    const int fingerId = touch.fingerId;
    const glm::vec2 position = touch.position;
    auto found = pointers_.find(fingerId);
    if (touchPhase == TouchPhase::Began || found == pointers_.end()) {
        if (touchPhase != TouchPhase::Began) return;  // went down before this system ran
        PointerEventData& e = pointers_[fingerId];
        // Began wipes any entry left under the same finger id, so no old drag or press target
        // carries over.
        e = PointerEventData{};
        e.pointerId = fingerId;
        e.position = e.pressPosition = position;
        Press(e);
        return;
    }
    PointerEventData& e = found->second;
    e.delta = touch.deltaPosition;
    e.position = position;
    if (touchPhase == TouchPhase::Ended || touchPhase == TouchPhase::Canceled) {
        Release(e);
        // Erased only after Release, which still works on a reference into this entry.
        pointers_.erase(found);
        return;
    }
    Move(e);
}

void EventSystem::Press(PointerEventData& e) {
    SceneObject* hit = TopHit(e.position);
    e.pointerPressRaycast = hit;
    SceneObject* downTarget = FindHandlerObject<IPointerDownHandler>(hit);
    SceneObject* clickTarget = FindHandlerObject<IPointerClickHandler>(hit);
    // An object that only handles clicks still counts as pressed; otherwise Release would skip its
    // click check.
    e.pointerPress = downTarget ? downTarget : clickTarget;
    e.pointerDrag = FindHandlerObject<IDragHandler>(hit);
    // With no select handler under the press this passes null, which clears the selection.
    SetSelectedGameObject(FindHandlerObject<ISelectHandler>(hit));
    Execute<IPointerDownHandler>(downTarget, [&e](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(PointerEventData& e) {
    SceneObject* drag = e.pointerDrag.get();
    if (!drag) return;
    // Measured from the press position, not per frame: at the default threshold of 10, an offset
    // of (6, 8) just starts a drag. Once set, dragging stays on even if the pointer returns.
    if (!e.dragging && glm::length(e.position - e.pressPosition) >= dragThreshold) {
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, [&e](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // A press that turned into a drag of something else is no longer a click.
        if (SceneObject* press = e.pointerPress.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
            // Cleared so that Release sends neither a second up nor a click.
            e.pointerPress = nullptr;
        }
    }
    // Also runs in the frame the drag begins, with the target read again because OnBeginDrag may
    // have removed it.
    if (e.dragging) Execute<IDragHandler>(e.pointerDrag.get(), [&e](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(PointerEventData& e) {
    if (SceneObject* press = e.pointerPress.get()) {
        Execute<IPointerUpHandler>(press, [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
        // Searched from the original hit, not pointerPress, because the down handler and the click
        // handler may be on different objects. Pressing a button's label and releasing on its
        // background still clicks, as both climb to the same button.
        SceneObject* pressedClick = FindHandlerObject<IPointerClickHandler>(e.pointerPressRaycast.get());
        SceneObject* releasedClick = FindHandlerObject<IPointerClickHandler>(TopHit(e.position));
        if (pressedClick && pressedClick == releasedClick && !e.dragging)
            Execute<IPointerClickHandler>(pressedClick, [&e](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging) Execute<IEndDragHandler>(e.pointerDrag.get(), [&e](IEndDragHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::ProcessHover(glm::vec2 position) {
    hover_.delta = position - hover_.position;
    hover_.position = position;
    std::vector<Ref<SceneObject>> now = ChainFrom(TopHit(position));
    // Exits go out before enters, and only to objects not in both chains: moving from a child onto
    // its parent exits the child and leaves the parent hovered.
    for (const Ref<SceneObject>& old : hovered_)
        if (SceneObject* object = old.get(); object && !Contains(now, object))
            Execute<IPointerExitHandler>(object, [this](IPointerExitHandler& h) { h.OnPointerExit(hover_); });
    for (const Ref<SceneObject>& entered : now)
        if (SceneObject* object = entered.get(); object && !Contains(hovered_, object))
            Execute<IPointerEnterHandler>(object, [this](IPointerEnterHandler& h) { h.OnPointerEnter(hover_); });
    hovered_ = std::move(now);
}

void EventSystem::ProcessScroll(glm::vec2 position, glm::vec2 scroll) {
    if (scroll == glm::vec2(0.0f)) return;
    SceneObject* target = FindHandlerObject<IScrollHandler>(TopHit(position));
    hover_.scrollDelta = scroll;
    Execute<IScrollHandler>(target, [this](IScrollHandler& h) { h.OnScroll(hover_); });
    // Reset because hover_ is also passed to enter and exit handlers, which should not see an old
    // scroll.
    hover_.scrollDelta = glm::vec2(0.0f);
}

}  // namespace engine
