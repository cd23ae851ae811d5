/*
 * Turns the enabled cameras, renderers, lights and lines into draw calls, one camera after
 * another. RenderFrame sorts the cameras and hands each to Render, which gathers the items and
 * lights into shared lists, builds a RenderView and passes them to the render pass and then the
 * line pass; overlays follow once all cameras are done. Everything lives in one RendererState per
 * runtime, whose lists are refilled for each camera. The frame number in it tells the pass which
 * views belong together and may share a shadow map.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/LinePass.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// The vectors are scratch space for the camera being rendered: they are cleared and refilled each
// time, which keeps their capacity.
struct RendererState {
    RenderPass pass;
    LinePass linePass;
    std::vector<DrawItem> items;
    std::vector<LineRenderer*> lines;
    std::vector<LightItem> lights;
    // Keyed by rising id, so walking the map runs the overlays in the order they were added.
    std::map<int, std::function<void(Display&)>> overlays;
    int nextOverlayId = 1;
    std::uint64_t framesRendered = 0;
    // The frame being rendered by RenderFrame; 0 while a camera is rendered on its own.
    std::uint64_t frame = 0;
};

RendererState& State() { return Installed<RendererState>::Get("engine::Renderer"); }

// A layer outside 0 to 31 is in no mask, and the range check also keeps the shift defined. Mask 5
// (binary 101) holds layers 0 and 2.
bool InMask(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

void CollectLights(std::vector<LightItem>& lights) {
    lights.clear();
    for (Light* light : Light::allLights()) {
        LightItem item;
        item.type = light->type;
        item.position = light->transform().position();
        item.direction = light->transform().forward();
        // Intensity is folded into the colour, so a channel of 0.5 at intensity 3 becomes 1.5; it
        // is not clamped.
        item.color = glm::vec3(light->color) * light->intensity;
        item.range = light->range;
        item.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        lights.push_back(item);
    }
}

}  // namespace

void Renderer::RenderFrame() {
    Display* display = Display::Current();
    if (!display) return;
    std::vector<Camera*> cameras = Camera::allCameras();
    // A stable sort keeps cameras of equal depth in the order the list gave them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    RendererState& state = State();
    // Incremented before use, so the first frame is 1 and does not collide with 0, which means
    // that nothing is shared.
    state.frame = ++state.framesRendered;
    for (Camera* camera : cameras) Render(*camera);
    // Back to 0, so that a later Render call outside a frame does not reuse this frame's shadow
    // map.
    state.frame = 0;
    if (!state.overlays.empty()) {
        auto overlays = state.overlays;  // an overlay may remove itself
        for (auto& [id, overlay] : overlays) {
            // Bound anew for each overlay, since the cameras or the previous overlay may have left
            // another target or viewport.
            glBindFramebuffer(GL_FRAMEBUFFER, display->screenFramebuffer());
            glViewport(0, 0, display->width(), display->height());
            overlay(*display);
        }
    }
}

void Renderer::Render(Camera& camera) {
    Display* display = Display::Current();
    if (!display) return;
    // First: a pre-render step may give the camera its target.
    camera.onPreRender.Invoke(camera);
    glm::ivec2 size = camera.targetSize();
    if (size.x <= 0 || size.y <= 0) return;
    unsigned framebuffer = camera.targetTexture ? camera.targetTexture->framebuffer() : display->screenFramebuffer();
    // For a render texture 0 means that it could not be created; going on would draw into
    // framebuffer 0 instead.
    if (camera.targetTexture && framebuffer == 0) return;

    RendererState& state = State();
    state.items.clear();
    for (RendererComponent* renderer : RendererComponent::allRenderers()) {
        DrawItem item;
        item.seen = InMask(camera.cullingMask, renderer->sceneObject().layer());
        item.castsShadows = renderer->castShadows;
        item.depthOnly = item.seen && InMask(camera.depthOnlyMask, renderer->sceneObject().layer());
        // An item is kept when it is seen or casts shadows, so casters hidden from this camera
        // still reach the pass, marked as not seen. PrepareDraw comes last and is skipped for
        // renderers that are neither.
        if ((item.seen || item.castsShadows) && renderer->PrepareDraw(item)) state.items.push_back(item);
    }
    CollectLights(state.lights);

    glm::vec4 pixels = camera.pixelRect();
    // The edges are rounded, not the width and height, so neighbouring cameras meet without a gap
    // or overlap. On a target 101 wide split in half, the left one covers 0 to 51 and the right
    // one 51 to 101, as 50.5 rounds to 51 for both. Clamping keeps the viewport inside the target.
    int x0 = std::clamp(static_cast<int>(std::lround(pixels.x)), 0, size.x);
    int y0 = std::clamp(static_cast<int>(std::lround(pixels.y)), 0, size.y);
    int x1 = std::clamp(static_cast<int>(std::lround(pixels.x + pixels.z)), 0, size.x);
    int y1 = std::clamp(static_cast<int>(std::lround(pixels.y + pixels.w)), 0, size.y);

    RenderView view;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.position = camera.transform().position();
    view.clearFlags = camera.clearFlags;
    view.backgroundColor = camera.backgroundColor;
    view.framebuffer = framebuffer;
    view.viewport = glm::ivec4(x0, y0, x1 - x0, y1 - y0);
    view.supersampling = std::max(1, camera.supersampling);
    view.frame = state.frame;
    state.pass.Draw(view, state.items, state.lights, RenderSettings::Current());
    state.lines.clear();
    for (LineRenderer* line : LineRenderer::allLineRenderers())
        if (InMask(camera.cullingMask, line->sceneObject().layer())) state.lines.push_back(line);
    state.linePass.Draw(view, state.lines);
    // Resolved before onPostRender, so that its handlers can already sample the finished picture.
    if (camera.targetTexture) camera.targetTexture->Resolve();
    camera.onPostRender.Invoke(camera);
}

void Renderer::Blit(Texture& source, RenderTexture* destination, const glm::vec2& uvScale, const glm::vec2& uvOffset) {
    Display* display = Display::Current();
    if (!display) return;
    unsigned framebuffer = destination ? destination->framebuffer() : display->screenFramebuffer();
    glm::ivec4 viewport = destination ? glm::ivec4(0, 0, destination->width(), destination->height())
                                      : glm::ivec4(0, 0, display->width(), display->height());
    // As in Render, 0 is a failure only when there is a destination texture.
    if (destination && framebuffer == 0) return;
    State().pass.Blit(source.glTexture(), framebuffer, viewport, uvScale, uvOffset);
    if (destination) destination->Resolve();
}

int Renderer::AddScreenOverlay(std::function<void(Display&)> overlay) {
    RendererState& state = State();
    // Ids start at 1 and are not handed out twice within a runtime, so an old id cannot remove a
    // newer overlay.
    int id = state.nextOverlayId++;
    state.overlays.emplace(id, std::move(overlay));
    return id;
}

// An id that is not registered is ignored.
void Renderer::RemoveScreenOverlay(int id) { State().overlays.erase(id); }

int Renderer::screenOverlayCount() { return static_cast<int>(State().overlays.size()); }

SystemState Renderer::NewSystem() { return SystemState::Make<RendererState>(); }

}  // namespace engine
