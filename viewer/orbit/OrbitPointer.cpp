/*
 * Reduces mouse or touch input to one screen point; beyond two touches, only the first two count.
 */
#include "viewer/orbit/OrbitPointer.h"

#include "engine/input/Input.h"

namespace quorrix::Quorrix {

glm::vec2 OrbitPointer() {
    using engine::Input;
    if (Input::touchCount() >= 2) return (Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f;
    return Input::mousePosition();
}

}  // namespace quorrix::Quorrix
