/*
 * Draws one view from a list of items and lights, directly or through a larger texture that is
 * then scaled down. DrawDirect sorts the items into lists, uploads all bone matrices, renders the
 * shadow map if needed, and then draws depth-only, opaque, sky and transparent in that order, each
 * step relying on the depth or colour left by the ones before. The lists hold pointers into the
 * caller's items, which must stay in place during the call. GL state changed by a step is put back
 * at its end, because the next one assumes it.
 */
#include "engine/render/RenderPass.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/matrix.hpp>

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

// Each kind of texture has its own unit, so binding a surface's texture does not displace the
// bones or the shadow map.
constexpr int kMainTextureUnit = 0;
constexpr int kBoneTextureUnit = 1;
constexpr int kShadowTextureUnit = 2;

// Reads the mesh once there are bone matrices, so callers make sure it is not null.
bool IsSkinned(const DrawItem& item) {
    return item.boneMatrices && !item.boneMatrices->empty() && item.mesh->skinned();
}

// The first directional light, when it casts shadows.
const LightItem* ShadowingLight(std::span<const LightItem> lights) {
    // The search stops at the first directional light whatever its strength: if that is 0, a
    // second one with strength 1 still casts nothing.
    for (const LightItem& light : lights)
        if (light.type == LightType::Directional) return light.shadowStrength > 0.0f ? &light : nullptr;
    return nullptr;
}

void ApplyFixedState() {
    glEnable(GL_DEPTH_TEST);
    // Less or equal, not less: the sky lies at the cleared depth itself and would otherwise fail
    // the test.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Clear(const RenderView& view) {
    // glClear ignores the viewport but obeys the scissor, which keeps the clear inside this view's
    // part of the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
    // A clear also obeys the depth mask.
    glDepthMask(GL_TRUE);
    // Colour is cleared only for SolidColor. The sky covers what the surfaces leave open, and
    // Depth keeps the picture already there.
    GLbitfield mask = GL_DEPTH_BUFFER_BIT;
    if (view.clearFlags == CameraClearFlags::SolidColor) {
        const glm::vec4& c = view.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

RenderPass::~RenderPass() {
    if (GlContext::IsAlive(generation_)) {
        glDeleteVertexArrays(1, &emptyVertexArray_);
        glDeleteTextures(1, &boneTexture_);
    }
}

bool RenderPass::EnsureObjects() {
    if (GlContext::generation() == 0) return false;
    if (!GlContext::IsAlive(generation_)) {
        generation_ = GlContext::generation();
        // Fullscreen triangles read no attributes, but a core profile still demands a bound vertex
        // array.
        glGenVertexArrays(1, &emptyVertexArray_);
        glGenTextures(1, &boneTexture_);
        // Makes UploadBones allocate storage in the new context.
        boneTextureRows_ = 0;
        glBindTexture(GL_TEXTURE_2D, boneTexture_);
        // Matrix values must not be blended with their neighbours, and the default minifying
        // filter expects mipmaps, which this texture lacks.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Its texture belonged to the previous context.
        supersampled_.reset();
    }
    return true;
}

void RenderPass::Draw(const RenderView& view, std::span<const DrawItem> items, std::span<const LightItem> lights,
                      const RenderSettings& settings) {
    if (!EnsureObjects() || view.viewport.z <= 0 || view.viewport.w <= 0) return;
    if (view.supersampling > 1) {
        DrawSupersampled(view, items, lights, settings);
    } else {
        DrawDirect(view, items, lights, settings);
    }
}

void RenderPass::DrawDirect(const RenderView& view, std::span<const DrawItem> items,
                            std::span<const LightItem> lights, const RenderSettings& settings) {
    opaque_.clear();
    depthOnly_.clear();
    casters_.clear();
    transparent_.clear();
    for (const DrawItem& item : items) {
        if (!item.mesh || !item.material) continue;
        if (!item.seen) {
            // Something outside the view can still throw its shadow into it.
            if (item.castsShadows && !item.material->transparent) casters_.push_back(&item);
        } else if (item.depthOnly) {
            // A transparent surface writes no depth: once coloured, there is nothing left to draw of it.
            if (item.material->transparent) continue;
            depthOnly_.push_back(&item);
            if (item.castsShadows) casters_.push_back(&item);
        } else if (item.material->transparent) {
            // Skinned items are drawn with an identity model matrix, so their position comes from
            // the translation column of the first bone matrix.
            glm::vec3 center = IsSkinned(item) ? glm::vec3((*item.boneMatrices)[0][3]) : glm::vec3(item.model[3]);
            transparent_.emplace_back(glm::distance(center, view.position), &item);
        } else {
            opaque_.push_back(&item);
            if (item.castsShadows) casters_.push_back(&item);
        }
    }
    // Before the shadows, since skinned casters already read the bone texture.
    UploadBones(items);
    const LightItem* light = ShadowingLight(lights);
    // Views with the same non-zero frame share one map: in frame 7 the first view draws it and
    // stores 7, and the second finds 7 and keeps both map and strength. The map then holds the
    // first view's casters. Frame 0 redraws each time. If the map could not be drawn, 0 is stored
    // and the next view tries again.
    if (!light) {
        shadowStrength_ = 0.0f;
    } else if (view.frame == 0 || view.frame != shadowFrame_) {
        shadowStrength_ = 0.0f;
        DrawShadows(*light, casters_);
        shadowFrame_ = shadowStrength_ > 0.0f ? view.frame : 0;
    }

    // Set only now, so that no target or viewport used for the shadow map carries over.
    glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
    ApplyFixedState();
    Clear(view);
    // Comes first so that its depths hide the surfaces behind them, though it leaves no colour.
    DrawDepthOnly(view);
    for (const DrawItem* item : opaque_) DrawItemWith(*item, view, lights, settings);
    // After the opaque surfaces it fills only the open pixels; before the transparent ones, so
    // that they can blend over it.
    if (view.clearFlags == CameraClearFlags::Skybox) DrawSky(view, settings.skybox);
    if (!transparent_.empty()) {
        // Distances 2, 9 and 5 are drawn as 9, 5, 2. Being stable, the sort keeps equal distances
        // in item order, so they do not swap from one frame to the next.
        std::stable_sort(transparent_.begin(), transparent_.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Otherwise a near transparent surface would hide a later one where the two overlap.
        glDepthMask(GL_FALSE);
        for (const auto& [distance, item] : transparent_) DrawItemWith(*item, view, lights, settings);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void RenderPass::DrawShadows(const LightItem& light, std::span<const DrawItem* const> casters) {
    // On failure the strength stays at the 0 set by the caller, and the surfaces are drawn without
    // shadows.
    if (!shadowMap_.Begin(light, casters)) return;
    ApplyFixedState();
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, so that a lit surface does not shadow itself
    // through rounding.
    glPolygonOffset(1.5f, 2.0f);
    for (const DrawItem* item : casters) {
        if (!UseDepthOnly(*item, shadowMap_.lightViewProjection())) continue;
        // A character's skin is closed, so the faces towards the light hold the map's depths; the software
        // rasteriser then bins half the triangles. Quads and open meshes cast with both faces.
        if (IsSkinned(*item)) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item->mesh->indexCount()), GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    // Set last, as the sign that the map is complete.
    shadowStrength_ = light.shadowStrength;
}

void RenderPass::DrawDepthOnly(const RenderView& view) {
    if (depthOnly_.empty()) return;
    // The mask applies to clears as well as draws, so it has to be restored below.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (const DrawItem* item : depthOnly_) {
        if (!UseDepthOnly(*item, view.projection * view.view)) continue;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item->mesh->indexCount()), GL_UNSIGNED_INT, nullptr);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Readies shader, mesh, matrices and winding for a draw without colour, and leaves the draw call
// to the caller. The matrix is the camera's or the light's. On false the item must be skipped, as
// its mesh may not be bound.
bool RenderPass::UseDepthOnly(const DrawItem& item, const glm::mat4& viewProjection) {
    const bool skinned = IsSkinned(item);
    Shader& shader = BuiltinShaders::DepthOnly(skinned);
    if (!shader.Use() || !item.mesh->Bind()) return false;
    // Bone matrices already place the vertices in the world; applying the object's matrix too
    // would move them twice.
    const glm::mat4 model = skinned ? glm::mat4(1.0f) : item.model;
    shader.Set("u_model", model);
    shader.Set("u_viewProjection", viewProjection);
    if (skinned) UseBones(shader, item);
    // Scaling by (-1, 1, 1) has determinant -1, so clockwise triangles arrive counter-clockwise.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    return true;
}

void RenderPass::DrawSupersampled(const RenderView& view, std::span<const DrawItem> items,
                                  std::span<const LightItem> lights, const RenderSettings& settings) {
    const int factor = view.supersampling;
    // A view of 800 x 600 with factor 2 is drawn at 1600 x 1200. The shape stays the same, so the
    // projection still fits.
    const int width = view.viewport.z * factor;
    const int height = view.viewport.w * factor;
    // The texture is kept between calls and replaced only when the size differs.
    if (!supersampled_ || supersampled_->width() != width || supersampled_->height() != height) {
        supersampled_ = std::make_unique<RenderTexture>(width, height, 24, 1);
    }
    unsigned big = supersampled_->framebuffer();
    if (big == 0) return;
    if (view.clearFlags == CameraClearFlags::Depth) {
        // Drawing over earlier cameras: start from their picture, enlarged.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, view.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, big);
        glBlitFramebuffer(view.viewport.x, view.viewport.y, view.viewport.x + view.viewport.z,
                          view.viewport.y + view.viewport.w, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    RenderView enlarged = view;
    enlarged.framebuffer = big;
    // The large texture holds just this view, so its origin moves to the corner.
    enlarged.viewport = glm::ivec4(0, 0, width, height);
    enlarged.supersampling = 1;
    DrawDirect(enlarged, items, lights, settings);

    // The result overwrites the view's rectangle without blending, which is why earlier cameras'
    // pixels had to be copied in first.
    glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
    Shader& shader = BuiltinShaders::Downsample();
    if (!shader.Use()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, supersampled_->glTexture());
    shader.Set("u_source", 0);
    shader.Set("u_factor", factor);
    shader.Set("u_viewportOrigin", glm::ivec2(view.viewport.x, view.viewport.y));
    DrawFullscreen();
}

void RenderPass::Blit(unsigned sourceTexture, unsigned framebuffer, const glm::ivec4& viewport, const glm::vec2& uvScale,
                      const glm::vec2& uvOffset) {
    // A source name of 0 means there is no texture, and the target is left untouched.
    if (!EnsureObjects() || sourceTexture == 0) return;
    Shader& shader = BuiltinShaders::Blit();
    if (!shader.Use()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    shader.Set("u_source", 0);
    shader.Set("u_uvScale", uvScale);
    shader.Set("u_uvOffset", uvOffset);
    DrawFullscreen();
}

// Covers the viewport with the shader and target the caller has already set. With depthTested the
// test is not switched on here but expected to be on.
void RenderPass::DrawFullscreen(bool depthTested) {
    if (!depthTested) glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The triangle must not leave its own depth in the target.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

void RenderPass::DrawSky(const RenderView& view, const Skybox& sky) {
    Shader& shader = BuiltinShaders::Sky();
    if (!shader.Use()) return;
    // Takes clip space back to world space.
    shader.Set("u_inverseViewProjection", glm::inverse(view.projection * view.view));
    shader.Set("u_zenith", sky.zenithColor);
    shader.Set("u_horizon", sky.horizonColor);
    shader.Set("u_ground", sky.groundColor);
    // On the far plane, where the depth test passes only where nothing was drawn.
    DrawFullscreen(true);
}

// Packs the matrices of all skinned items into one texture, so it is filled once per view. Items
// with 20 bones, none and 30 bones get offsets 0, 0 and 20 and fill 50 rows; the middle offset is
// not used.
void RenderPass::UploadBones(std::span<const DrawItem> items) {
    // UseBones works out an item's index from its address relative to this start.
    viewItems_ = items.data();
    bones_.clear();
    boneOffsets_.assign(items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].mesh || !IsSkinned(items[i])) continue;
        boneOffsets_[i] = static_cast<int>(bones_.size());
        bones_.insert(bones_.end(), items[i].boneMatrices->begin(), items[i].boneMatrices->end());
    }
    if (bones_.empty()) return;
    glActiveTexture(GL_TEXTURE0 + kBoneTextureUnit);
    glBindTexture(GL_TEXTURE_2D, boneTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    auto rows = static_cast<int>(bones_.size());
    // Re-specifying the texture makes the software rasteriser rebuild its shaders: grow only, then update.
    if (rows > boneTextureRows_) {
        // 50 rows allocate 64, 70 then allocate 70, and a later 50 reuses those.
        boneTextureRows_ = std::max(rows, 64);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 4, boneTextureRows_, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    // Each row is one matrix, with one column in each of its four RGBA texels.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, rows, GL_RGBA, GL_FLOAT, bones_.data());
}

void RenderPass::UseBones(Shader& shader, const DrawItem& item) {
    glActiveTexture(GL_TEXTURE0 + kBoneTextureUnit);
    glBindTexture(GL_TEXTURE_2D, boneTexture_);
    shader.Set("u_boneMatrices", kBoneTextureUnit);
    // The item must be the very element passed to UploadBones; a copy would give a meaningless
    // index.
    shader.Set("u_boneOffset", boneOffsets_[static_cast<std::size_t>(&item - viewItems_)]);
}

void RenderPass::DrawItemWith(const DrawItem& item, const RenderView& view, std::span<const LightItem> lights,
                              const RenderSettings& settings) {
    const bool skinned = IsSkinned(item);
    Shader& shader = BuiltinShaders::Surface(skinned);
    if (!shader.Use() || !item.mesh->Bind()) return;
    const Material& material = *item.material;

    glm::mat4 model = skinned ? glm::mat4(1.0f) : item.model;
    shader.Set("u_model", model);
    // Keeps normals perpendicular under uneven scale. Stretching x by 2 turns the normal (1, 1, 0)
    // into (0.5, 1, 0), still at right angles to the stretched surface direction (2, -1, 0).
    shader.Set("u_normalMatrix", glm::inverseTranspose(glm::mat3(model)));
    shader.Set("u_viewProjection", view.projection * view.view);
    if (skinned) UseBones(shader, item);
    // A mirrored transform turns the winding round.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);

    shader.Set("u_color", material.color);
    // A missing texture and one without a GL name both count as untextured.
    unsigned texture = material.mainTexture ? material.mainTexture->glTexture() : 0;
    shader.Set("u_textured", texture != 0 ? 1 : 0);
    glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    shader.Set("u_mainTexture", kMainTextureUnit);

    shader.Set("u_lit", material.unlit ? 0 : 1);
    shader.Set("u_ambient", settings.ambientLight);
    glm::vec4 positions[kMaxLights];
    glm::vec4 colors[kMaxLights];
    int count = 0;
    // Directional lights take the first slots, so point lights are the ones dropped beyond
    // kMaxLights. The light picked by ShadowingLight therefore ends up at index 0.
    for (LightType type : {LightType::Directional, LightType::Point}) {
        for (const LightItem& light : lights) {
            if (light.type != type || count == kMaxLights) continue;
            // The fourth component tells the kinds apart: 0 for a direction, 1 for a position.
            positions[count] = type == LightType::Directional ? glm::vec4(light.direction, 0.0f)
                                                              : glm::vec4(light.position, 1.0f);
            // The range travels in the alpha slot, which a light's colour does not need.
            colors[count] = glm::vec4(light.color, light.range);
            ++count;
        }
    }
    shader.Set("u_lightCount", count);
    if (count > 0) {
        shader.Set("u_lightPosition[0]", positions, count);
        shader.Set("u_lightColor[0]", colors, count);
    }
    shader.Set("u_fog", settings.fog ? 1 : 0);
    shader.Set("u_fogColor", glm::vec3(settings.fogColor));
    shader.Set("u_fogDensity", settings.fogDensity);
    shader.Set("u_cameraPosition", view.position);
    shader.Set("u_shadowStrength", shadowStrength_);
    // Set even without shadows. Left at its default of 0, the sampler would share the main
    // texture's unit, which GL rejects at draw time if the sampler types differ.
    shader.Set("u_shadowMap", kShadowTextureUnit);
    if (shadowStrength_ > 0.0f) {
        glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.depthTexture());
        shader.Set("u_worldToShadow", shadowMap_.worldToShadow());
    }

    // The null pointer is an offset of zero into the index buffer recorded in the mesh's vertex
    // array.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->indexCount()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
