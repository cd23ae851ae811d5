#pragma once

#include "engine/core/SystemState.h"

#include <functional>

#include <glm/vec2.hpp>

namespace engine {

class Camera;
class Display;
class RenderTexture;
class Runtime;
class Texture;

// Draws the loaded scenes through their cameras into the open display's screen and into render textures.
// A runtime given a display calls RenderFrame() in its rendering step; the display then presents.
class Renderer {
public:
    // Every enabled camera in increasing depth (equal depths in the order they were enabled), then the
    // screen overlays. Nothing without an open display.
    static void RenderFrame();
    // One camera now: its culling mask picks the renderers by their object's layer. Every renderer that casts
    // shadows casts them, shown by this camera or not: a floor drawn by one camera shows the shadows of
    // characters drawn by another.
    static void Render(Camera& camera);

    // Copies a texture, stretched, over the whole destination (the screen when null); with a scale and
    // offset of the texture coordinates, only that part of the source.
    static void Blit(Texture& source, RenderTexture* destination, const glm::vec2& uvScale = glm::vec2(1.0f),
                     const glm::vec2& uvOffset = glm::vec2(0.0f));

    // Drawn on the screen after the cameras, in the order added (the user interface's canvases).
    static int AddScreenOverlay(std::function<void(Display&)> overlay);
    static void RemoveScreenOverlay(int id);
    static int screenOverlayCount();

private:
    friend class Runtime;
    // Each runtime starts with no screen overlays.
    static SystemState NewSystem();
};

}  // namespace engine
