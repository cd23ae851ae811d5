#include "engine/render/ShadowMap.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

// Room round the fitted box, so that casters at its edge still land inside the map.
constexpr float kMargin = 0.25f;

struct Box {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};
    void Add(const glm::vec3& point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    bool empty() const { return min.x > max.x; }
};

// The corners of a mesh-space box taken to light space by `toLight`.
void AddCorners(Box& box, const std::pair<glm::vec3, glm::vec3>& bounds, const glm::mat4& toLight) {
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? bounds.second.x : bounds.first.x,
                              (corner & 2) ? bounds.second.y : bounds.first.y,
                              (corner & 4) ? bounds.second.z : bounds.first.z);
        box.Add(glm::vec3(toLight * glm::vec4(local, 1.0f)));
    }
}

}  // namespace

ShadowMap::~ShadowMap() {
    if (GlContext::IsAlive(generation_)) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &depthTexture_);
    }
}

bool ShadowMap::EnsureObjects() {
    if (GlContext::generation() == 0) return false;
    if (GlContext::IsAlive(generation_)) return true;
    generation_ = GlContext::generation();
    glGenTextures(1, &depthTexture_);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // One comparison per lookup: the software rasteriser's filtered comparison costs four, and with the box
    // fitted round the casters a texel is smaller than a screen pixel on the floor.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float lit[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool ShadowMap::Begin(const LightItem& light, std::span<const DrawItem* const> casters) {
    if (casters.empty() || !EnsureObjects()) return false;
    const glm::vec3 direction = glm::normalize(light.direction);
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Looks along the light from the origin: only the box's extent along the view matters.
    const glm::mat4 lightView = glm::lookAtRH(glm::vec3(0.0f), direction, up);
    Box box;
    for (const DrawItem* item : casters) {
        const auto& bounds = item->mesh->Bounds();
        if (item->boneMatrices && !item->boneMatrices->empty() && item->mesh->skinned()) {
            // Each bone moves some of the mesh: the union over bones holds the posed mesh.
            for (const glm::mat4& bone : *item->boneMatrices) AddCorners(box, bounds, lightView * bone);
        } else {
            AddCorners(box, bounds, lightView * item->model);
        }
    }
    if (box.empty()) return false;
    box.min -= glm::vec3(kMargin);
    box.max += glm::vec3(kMargin);
    // Right-handed view: what lies ahead has negative z.
    lightViewProjection_ = glm::orthoRH_NO(box.min.x, box.max.x, box.min.y, box.max.y, -box.max.z, -box.min.z) *
                           lightView;
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    worldToShadow_ = toTexture * lightViewProjection_;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSize, kSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    return true;
}

}  // namespace engine
