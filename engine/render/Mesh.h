#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/BlendShape.h"

namespace engine {

// Up to four bones per vertex; weights should sum to one.
struct BoneWeight {
    glm::ivec4 boneIndex{0};
    glm::vec4 weight{0.0f};
};

// Triangle mesh data. Edit the arrays freely, then call MarkModified(); the GPU copy is made on the next draw.
// Front faces wind clockwise as seen by the camera (left-handed world).
class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;   // empty or one per vertex
    std::vector<glm::vec2> uv;        // empty or one per vertex
    std::vector<glm::vec4> colors;    // empty (white) or one per vertex
    std::vector<BoneWeight> boneWeights;  // empty or one per vertex
    std::vector<glm::mat4> bindposes;     // per bone: world-to-bone at bind time, in mesh space
    std::vector<std::uint32_t> triangles;  // three indices per triangle
    std::vector<BlendShape> blendShapes;   // weighted by the renderer that draws the mesh

    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    void RecalculateNormals();
    void MarkModified() {
        modified_ = true;
        boundsStale_ = true;
    }
    bool skinned() const { return !boneWeights.empty() && !bindposes.empty(); }

    // Binds the vertex array, uploading first when needed. Needs a current GL context; false when there is
    // nothing to draw.
    bool Bind();
    std::size_t indexCount() const { return triangles.size(); }
    // The box around the vertices in mesh space, as {min, max}; kept until the next MarkModified().
    const std::pair<glm::vec3, glm::vec3>& Bounds() const;

private:
    void Upload();
    void ReleaseGpu();

    bool modified_ = true;
    mutable bool boundsStale_ = true;
    mutable std::pair<glm::vec3, glm::vec3> bounds_{glm::vec3(0.0f), glm::vec3(0.0f)};
    unsigned generation_ = 0;
    unsigned vertexArray_ = 0;
    unsigned buffers_[6] = {};
};

}  // namespace engine
