#pragma once

#include "engine/core/Object.h"
#include "engine/input/Touch.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <vector>

namespace engine {

class SceneObject;

// Turns this frame's touches and mouse into interface events: down, up and click on the element pressed;
// begin drag, drag and end drag once the pointer moved `dragThreshold` pixels; scroll under the mouse; enter
// and exit as the mouse moves over elements. It answers the input module's "pointer over the interface".
class EventSystem final : public Behaviour {
public:
    float dragThreshold = 10.0f;

    static EventSystem* current();
    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(SceneObject* object);
    bool IsPointerOverGameObject(glm::vec2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void ProcessTouch(const Touch& touch);
    void Press(PointerEventData& e);
    void Release(PointerEventData& e);
    void Move(PointerEventData& e);
    void ProcessHover(glm::vec2 position);
    void ProcessScroll(glm::vec2 position, glm::vec2 scroll);

    std::map<int, PointerEventData> pointers_;
    std::vector<Ref<SceneObject>> hovered_;
    PointerEventData hover_;
    Ref<SceneObject> selected_;
};

}  // namespace engine
