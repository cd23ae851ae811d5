#pragma once

namespace engine {

enum class LightType { Directional, Point };

}  // namespace engine
