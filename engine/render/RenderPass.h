#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/LightItem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderView.h"
#include "engine/render/Shader.h"
#include "engine/render/ShadowMap.h"

namespace engine {

// Draws one view: the first directional light's shadow map when it casts shadows, clear, the items drawn in
// depth only, opaque items, the sky behind them, then transparent items far to near, with at most kMaxLights
// lights (directional ones first). Opaque items that cast shadows cast them, seen or not; lit surfaces
// receive them. Needs a current GL context.
class RenderPass {
public:
    RenderPass() = default;
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;
    ~RenderPass();

    void Draw(const RenderView& view, std::span<const DrawItem> items, std::span<const LightItem> lights,
              const RenderSettings& settings);
    // Stretches a texture (the part of it at texture coordinates `uvOffset` + [0, 1] x `uvScale`) over a
    // viewport of a framebuffer, replacing what was there.
    void Blit(unsigned sourceTexture, unsigned framebuffer, const glm::ivec4& viewport,
              const glm::vec2& uvScale = glm::vec2(1.0f), const glm::vec2& uvOffset = glm::vec2(0.0f));

private:
    void DrawDirect(const RenderView& view, std::span<const DrawItem> items, std::span<const LightItem> lights,
                    const RenderSettings& settings);
    void DrawSupersampled(const RenderView& view, std::span<const DrawItem> items,
                          std::span<const LightItem> lights, const RenderSettings& settings);
    void DrawSky(const RenderView& view, const Skybox& sky);
    // Renders the shadow map of `light` from the casters; the surfaces drawn next are shadowed by it.
    void DrawShadows(const LightItem& light, std::span<const DrawItem* const> casters);
    // The items whose colours an earlier camera drew, into the depth buffer only, so that they still hide
    // what lies behind them.
    void DrawDepthOnly(const RenderView& view);
    // Binds the depth-only program and the item's mesh, placed for `viewProjection`; false when either fails.
    bool UseDepthOnly(const DrawItem& item, const glm::mat4& viewProjection);
    // One triangle over the viewport on the far plane, without depth writes, culling or blending; depth
    // tested only when asked.
    void DrawFullscreen(bool depthTested = false);
    void DrawItemWith(const DrawItem& item, const RenderView& view, std::span<const LightItem> lights,
                      const RenderSettings& settings);
    // Every skinned item's bones in one upload per view: changing the texture between draws would make the
    // software rasteriser finish the draws queued so far first.
    void UploadBones(std::span<const DrawItem> items);
    // Binds the bone texture and tells the shader where the item's bones start.
    void UseBones(Shader& shader, const DrawItem& item);
    bool EnsureObjects();

    unsigned generation_ = 0;
    unsigned emptyVertexArray_ = 0;
    unsigned boneTexture_ = 0;
    int boneTextureRows_ = 0;
    std::unique_ptr<RenderTexture> supersampled_;
    ShadowMap shadowMap_;
    // Of the light that cast this view's shadow map; 0 when none did.
    float shadowStrength_ = 0.0f;
    // The frame whose casters the shadow map holds; 0 when it is not to be shared.
    std::uint64_t shadowFrame_ = 0;
    // Kept between views so that sorting the items allocates nothing once they have grown.
    std::vector<const DrawItem*> opaque_;
    std::vector<const DrawItem*> depthOnly_;
    std::vector<const DrawItem*> casters_;
    std::vector<std::pair<float, const DrawItem*>> transparent_;
    std::vector<glm::mat4> bones_;
    // Per item of the view being drawn: its first row in the bone texture.
    std::vector<int> boneOffsets_;
    const DrawItem* viewItems_ = nullptr;
};

}  // namespace engine
