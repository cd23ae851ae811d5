#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Quad, Plane, Cube, Sphere };

// The built-in shapes, each made once and shared:
// Quad: 1 x 1 in the XY plane facing -Z (towards a camera that looks along +Z at it).
// Plane: 10 x 10 in the XZ plane facing +Y. Cube: 1 x 1 x 1. Sphere: diameter 1.
class Primitives {
public:
    static std::shared_ptr<Mesh> Get(PrimitiveType type);
    static std::shared_ptr<Mesh> Make(PrimitiveType type);
};

}  // namespace engine
