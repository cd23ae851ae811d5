#pragma once

#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Holds the light of the secondary characters for the scene; it changes nothing by itself.
class RenderingAdjuster : public engine::Behaviour {
public:
    engine::Ref<engine::Light> secondaryCharactersLight;
};

}  // namespace quorrix
