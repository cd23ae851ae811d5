#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// The mesh that a MeshRenderer on the same object draws.
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
