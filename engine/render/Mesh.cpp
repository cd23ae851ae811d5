/*
 * Keeps a GPU copy of the mesh arrays and renews it only when asked to draw. Bind notices a
 * changed context or a modified mesh, calls Upload and leaves the vertex array bound for the
 * caller's draw call. The box from Bounds is cached separately, under its own stale flag.
 */
#include "engine/render/Mesh.h"

#include <cstddef>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/VertexAttribute.h"

namespace engine {
namespace {

// Leaves the buffer bound, which the attribute pointers set afterwards depend on.
template <typename T>
void UploadArray(GLenum target, GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
}

// An empty array becomes one constant for all vertices, so a mesh without colours reads as white.
// The constant is context state and not part of the vertex array.
template <typename T>
void FloatAttribute(GLuint location, GLuint buffer, const std::vector<T>& data, GLint components, glm::vec4 fallback) {
    if (data.empty()) {
        glDisableVertexAttribArray(location);
        glVertexAttrib4f(location, fallback.x, fallback.y, fallback.z, fallback.w);
        return;
    }
    UploadArray(GL_ARRAY_BUFFER, buffer, data);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(T), nullptr);
}

}  // namespace

Mesh::~Mesh() { ReleaseGpu(); }

const std::pair<glm::vec3, glm::vec3>& Mesh::Bounds() const {
    if (boundsStale_) {
        // An empty mesh gets a zero box. Otherwise the box starts at a vertex, since starting at
        // zero would stretch it to the origin: x from 2 to 5 must not become 0 to 5.
        bounds_ = {glm::vec3(0.0f), glm::vec3(0.0f)};
        if (!vertices.empty()) bounds_ = {vertices.front(), vertices.front()};
        for (const glm::vec3& v : vertices) {
            bounds_.first = glm::min(bounds_.first, v);
            bounds_.second = glm::max(bounds_.second, v);
        }
        boundsStale_ = false;
    }
    return bounds_;
}

// The cross products are summed unnormalised. Their length is twice the triangle's area, so large
// triangles weigh more at a shared vertex. Indices are not checked and must be below the vertex
// count; one or two left over at the end are ignored.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec3& a = vertices[triangles[i]];
        const glm::vec3& b = vertices[triangles[i + 1]];
        const glm::vec3& c = vertices[triangles[i + 2]];
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the front.
        glm::vec3 faceNormal = glm::cross(b - a, c - a);
        normals[triangles[i]] += faceNormal;
        normals[triangles[i + 1]] += faceNormal;
        normals[triangles[i + 2]] += faceNormal;
    }
    for (glm::vec3& n : normals) {
        float length = glm::length(n);
        // A vertex without any triangle, or whose faces cancel out, points up instead of dividing
        // by zero.
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    // No vertex has moved, so the bounds stay valid.
    modified_ = true;
}

bool Mesh::Bind() {
    if (GlContext::generation() == 0 || vertices.empty() || triangles.empty()) return false;
    // The old names went with their context. Zeroing the vertex array makes Upload create new
    // objects.
    if (!GlContext::IsAlive(generation_)) {
        generation_ = GlContext::generation();
        vertexArray_ = 0;
        modified_ = true;
    }
    if (modified_) Upload();
    glBindVertexArray(vertexArray_);
    return true;
}

void Mesh::Upload() {
    if (vertexArray_ == 0) {
        glGenVertexArrays(1, &vertexArray_);
        glGenBuffers(6, buffers_);
    }
    glBindVertexArray(vertexArray_);
    FloatAttribute(VertexAttribute::Position, buffers_[0], vertices, 3, glm::vec4(0.0f));
    FloatAttribute(VertexAttribute::Normal, buffers_[1], normals, 3, glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
    FloatAttribute(VertexAttribute::Uv, buffers_[2], uv, 2, glm::vec4(0.0f));
    FloatAttribute(VertexAttribute::Color, buffers_[3], colors, 4, glm::vec4(1.0f));
    // Both bone attributes read from one interleaved buffer, and only when there is an entry for
    // each vertex.
    if (boneWeights.size() == vertices.size()) {
        UploadArray(GL_ARRAY_BUFFER, buffers_[4], boneWeights);
        glEnableVertexAttribArray(VertexAttribute::BoneIndex);
        glVertexAttribIPointer(VertexAttribute::BoneIndex, 4, GL_INT, sizeof(BoneWeight), nullptr);
        glEnableVertexAttribArray(VertexAttribute::BoneWeight);
        glVertexAttribPointer(VertexAttribute::BoneWeight, 4, GL_FLOAT, GL_FALSE, sizeof(BoneWeight),
                              reinterpret_cast<const void*>(offsetof(BoneWeight, weight)));
    } else {
        glDisableVertexAttribArray(VertexAttribute::BoneIndex);
        glDisableVertexAttribArray(VertexAttribute::BoneWeight);
    }
    // The vertex array records the index buffer, so it must still be bound here.
    UploadArray(GL_ELEMENT_ARRAY_BUFFER, buffers_[5], triangles);
    modified_ = false;
}

void Mesh::ReleaseGpu() {
    // In another context the same numbers could belong to other objects, so they are deleted only
    // while their own context lives.
    if (vertexArray_ != 0 && GlContext::IsAlive(generation_)) {
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteBuffers(6, buffers_);
    }
    vertexArray_ = 0;
}

}  // namespace engine
