#pragma once

#include "engine/render/RendererComponent.h"

namespace engine {

// Draws its object's MeshFilter mesh at the object's placement.
class MeshRenderer final : public RendererComponent {
public:
    bool PrepareDraw(DrawItem& item) override;
};

}  // namespace engine
