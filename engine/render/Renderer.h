#pragma once

#include <functional>

namespace engine {

class Camera;
class Display;
class RenderTexture;
class Texture;

// Draws the loaded scenes through their cameras into the open display's screen and into render textures.
// The frame loop calls RenderFrame() in its rendering phase; the display then presents.
class Renderer {
public:
    // Every enabled camera in increasing depth (equal depths in the order they were enabled), then the
    // screen overlays. Nothing without an open display.
    static void RenderFrame();
    // One camera now: its culling mask picks the renderers by their object's layer.
    static void Render(Camera& camera);

    // Copies a texture, stretched, over the whole destination (the screen when null).
    static void Blit(Texture& source, RenderTexture* destination);

    // Drawn on the screen after the cameras, in the order added (the user interface's canvases).
    static int AddScreenOverlay(std::function<void(Display&)> overlay);
    static void RemoveScreenOverlay(int id);
};

}  // namespace engine
