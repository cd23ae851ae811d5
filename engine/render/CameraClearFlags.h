#pragma once

namespace engine {

// What a camera clears before it draws: the sky (and depth), a solid colour (and depth), or depth only,
// which draws over what earlier cameras left.
enum class CameraClearFlags { Skybox, SolidColor, Depth };

}  // namespace engine
