#pragma once

#include "engine/render/Shader.h"

namespace engine {

constexpr int kMaxLights = 8;

// The renderer's programs, made once per process.
class BuiltinShaders {
public:
    // Lit or unlit, coloured, optionally textured surfaces; skinned takes bone matrices from a texture.
    static Shader& Surface(bool skinned);
    // Depth only, for the shadow map and for items whose colours are already drawn.
    static Shader& DepthOnly(bool skinned);
    // A vertical colour gradient behind everything.
    static Shader& Sky();
    // A texture stretched over the whole viewport.
    static Shader& Blit();
    // Box-filter reduction of a supersampled picture.
    static Shader& Downsample();
    // Bands already placed in normalised device coordinates, each vertex with its colour.
    static Shader& Lines();
};

}  // namespace engine
