#pragma once

#include "engine/core/Object.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Keeps a renderer drawn at its own size, whatever else turns it off or scales its object.
class EnableRenderer : public engine::Behaviour {
public:
    engine::Ref<engine::RendererComponent> targetRenderer;

protected:
    void OnStart() override { Enable(); }
    void OnEnable() override { Enable(); }
    void OnUpdate() override;

private:
    void Enable();
};

}  // namespace quorrix
