#pragma once

namespace engine {

class SceneObject;

// False only when the object has renderers below it and every one of them is off.
bool AnyRendererVisible(const SceneObject& object);

}  // namespace engine
