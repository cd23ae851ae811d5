/*
 * Turns line segments into flat triangles on the CPU and draws them in one call. Draw takes each
 * end to clip space, cuts it at the near plane, converts it to pixels, widens the segment there
 * and stores six vertices in normalised device coordinates. EnsureObjects makes the GL objects on
 * first use and again after a context change, so it has to succeed before anything is uploaded.
 * The pass switches depth testing and culling off and leaves both on again.
 */
#include "engine/render/LinePass.h"

#include <cstddef>

#include <glm/geometric.hpp>

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/LineRenderer.h"

namespace engine {
namespace {

// In pixels. A shorter segment, such as one seen end on, has no usable direction, and dividing by
// its length would blow up.
constexpr float kMinimumLength = 1e-4f;

// Cuts the segment at the near plane (z = -w in clip space); false when all of it lies behind.
bool ClipToNearPlane(glm::vec4& a, glm::vec4& b) {
    // The sums are signed distances to the plane. With da = -1 and db = 3 the factor is -1 / (-1 -
    // 3) = 0.25, so a moves a quarter of the way to b and lands on the plane. At most one end is
    // moved, and the signs then differ, so the divisor is not zero.
    float da = a.z + a.w;
    float db = b.z + b.w;
    if (da < 0.0f && db < 0.0f) return false;
    if (da < 0.0f) a = a + (b - a) * (da / (da - db));
    if (db < 0.0f) b = b + (a - b) * (db / (db - da));
    return true;
}

}  // namespace

LinePass::~LinePass() {
    if (GlContext::IsAlive(generation_)) {
        glDeleteBuffers(1, &buffer_);
        glDeleteVertexArrays(1, &vertexArray_);
    }
}

bool LinePass::EnsureObjects() {
    if (GlContext::generation() == 0) return false;
    // A new context knows nothing of the old names, so they are simply replaced.
    if (!GlContext::IsAlive(generation_)) {
        generation_ = GlContext::generation();
        glGenVertexArrays(1, &vertexArray_);
        glGenBuffers(1, &buffer_);
        glBindVertexArray(vertexArray_);
        // The attribute pointers record the buffer bound at this moment, so it has to be bound
        // before they are set.
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glBindVertexArray(0);
    }
    return true;
}

void LinePass::Draw(const RenderView& view, std::span<LineRenderer* const> lines) {
    if (lines.empty() || view.viewport.z <= 0 || view.viewport.w <= 0 || !EnsureObjects()) return;
    const glm::mat4 viewProjection = view.projection * view.view;
    const glm::vec2 halfViewport = glm::vec2(view.viewport.z, view.viewport.w) * 0.5f;
    vertices_.clear();
    for (const LineRenderer* line : lines) {
        const float halfWidth = line->width * 0.5f;
        if (halfWidth <= 0.0f) continue;
        for (const LineSegment& segment : line->segments) {
            glm::vec4 a = viewProjection * glm::vec4(segment.from, 1.0f);
            glm::vec4 b = viewProjection * glm::vec4(segment.to, 1.0f);
            if (!ClipToNearPlane(a, b)) continue;
            // In pixels from the viewport's centre, where the band's width is measured.
            glm::vec2 pa = glm::vec2(a) / a.w * halfViewport;
            glm::vec2 pb = glm::vec2(b) / b.w * halfViewport;
            glm::vec2 along = pb - pa;
            float length = glm::length(along);
            if (length < kMinimumLength) continue;
            // Perpendicular to the line and half a width long: for along = (10, 0) and width 2 it
            // is (0, 10) * (1 / 10) = (0, 1), giving a band two pixels across.
            glm::vec2 side = glm::vec2(-along.y, along.x) * (halfWidth / length);
            auto corner = [&](glm::vec2 pixel) {
                return Vertex{glm::vec4(pixel / halfViewport, 0.0f, 1.0f), line->color};
            };
            Vertex a0 = corner(pa - side), a1 = corner(pa + side), b0 = corner(pb - side), b1 = corner(pb + side);
            vertices_.insert(vertices_.end(), {a0, b0, b1, a0, b1, a1});
        }
    }
    if (vertices_.empty()) return;
    Shader& shader = BuiltinShaders::Lines();
    if (!shader.Use()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
    glDisable(GL_DEPTH_TEST);
    // The bands wind counter-clockwise, and the front-face setting is whatever earlier drawing
    // left.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a factor of one so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
