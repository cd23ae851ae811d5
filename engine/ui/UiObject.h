#pragma once

#include "engine/ui/RectTransform.h"

#include <string>

namespace engine {

class Transform;

// A new interface element: a scene object with a rectangle, under `parent` when given.
RectTransform& NewUiObject(std::string name, Transform* parent = nullptr);

}  // namespace engine
