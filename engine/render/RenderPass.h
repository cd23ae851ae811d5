#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/LightItem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderView.h"

namespace engine {

// Draws one view: clear, sky, opaque items, then transparent items far to near, with at most kMaxLights
// lights (directional ones first). Needs a current GL context.
class RenderPass {
public:
    RenderPass() = default;
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;
    ~RenderPass();

    void Draw(const RenderView& view, std::span<const DrawItem> items, std::span<const LightItem> lights,
              const RenderSettings& settings);
    // Stretches a texture over a viewport of a framebuffer, replacing what was there.
    void Blit(unsigned sourceTexture, unsigned framebuffer, const glm::ivec4& viewport);

private:
    void DrawDirect(const RenderView& view, std::span<const DrawItem> items, std::span<const LightItem> lights,
                    const RenderSettings& settings);
    void DrawSupersampled(const RenderView& view, std::span<const DrawItem> items,
                          std::span<const LightItem> lights, const RenderSettings& settings);
    void DrawSky(const RenderView& view, const Skybox& sky);
    // One triangle over the viewport, without depth, culling or blending.
    void DrawFullscreen();
    void DrawItemWith(const DrawItem& item, const RenderView& view, std::span<const LightItem> lights,
                      const RenderSettings& settings);
    void UploadBones(const std::vector<glm::mat4>& matrices);
    bool EnsureObjects();

    unsigned generation_ = 0;
    unsigned emptyVertexArray_ = 0;
    unsigned boneTexture_ = 0;
    int boneTextureRows_ = 0;
    std::unique_ptr<RenderTexture> supersampled_;
};

}  // namespace engine
