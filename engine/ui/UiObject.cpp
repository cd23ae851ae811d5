/*
 * Creates a named scene object, adds a RectTransform to it and returns that component.
 */
#include "engine/ui/UiObject.h"

#include "engine/scene/SceneObject.h"

namespace engine {

RectTransform& NewUiObject(std::string name, Transform* parent) {
    SceneObject* object = SceneObject::Create(std::move(name), parent);
    return *object->AddComponent<RectTransform>();
}

}  // namespace engine
