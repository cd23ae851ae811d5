/*
 * Prepares a skinned mesh for drawing in two stages. Blended() first picks the shared mesh or a
 * private copy with the weighted shapes added, then PrepareDraw() computes one matrix per bind
 * pose from the bones' current transforms. The blended copy is cached, and blendStale_ links
 * SetBlendShapeWeight() to the next rebuild.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) return;
    // The weights grow only as far as the highest index set; GetBlendShapeWeight() reads anything
    // beyond as 0.
    if (blendShapeWeights_.size() <= static_cast<std::size_t>(index)) blendShapeWeights_.resize(index + 1, 0.0f);
    if (blendShapeWeights_[index] == weight) return;
    blendShapeWeights_[index] = weight;
    blendStale_ = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < blendShapeWeights_.size() ? blendShapeWeights_[index] : 0.0f;
}

Mesh* SkinnedMeshRenderer::Blended() {
    const bool anyWeight = std::any_of(blendShapeWeights_.begin(), blendShapeWeights_.end(), [](float w) { return w != 0.0f; });
    if (!anyWeight) return sharedMesh.get();
    const Mesh& source = *sharedMesh;
    // The weak pointer detects a swapped mesh without keeping the old one alive. Data that shapes
    // leave alone is copied only here.
    if (!blended_ || blendedFrom_.lock() != sharedMesh) {
        blended_ = std::make_unique<Mesh>();
        blended_->name = source.name;
        blended_->uv = source.uv;
        blended_->colors = source.colors;
        blended_->boneWeights = source.boneWeights;
        blended_->bindposes = source.bindposes;
        blended_->triangles = source.triangles;
        blendedFrom_ = sharedMesh;
        blendStale_ = true;
    }
    if (!blendStale_) return blended_.get();
    // Starts again from the source, since adding to the previous result would pile up old weights.
    blended_->vertices = source.vertices;
    blended_->normals = source.normals;
    for (std::size_t i = 0; i < blendShapeWeights_.size() && i < source.blendShapes.size(); ++i) {
        // Weights are percentages: 25 adds a quarter of each delta.
        const float amount = blendShapeWeights_[i] / 100.0f;
        const BlendShape& shape = source.blendShapes[i];
        if (amount == 0.0f) continue;
        for (std::size_t v = 0; v < blended_->vertices.size() && v < shape.deltaVertices.size(); ++v)
            blended_->vertices[v] += amount * shape.deltaVertices[v];
        for (std::size_t v = 0; v < blended_->normals.size() && v < shape.deltaNormals.size(); ++v)
            blended_->normals[v] += amount * shape.deltaNormals[v];
    }
    for (glm::vec3& normal : blended_->normals) {
        const float length = glm::length(normal);
        // Summed deltas change a normal's length; a zero normal is left alone to avoid dividing by
        // zero.
        if (length > 0.0f) normal /= length;
    }
    blended_->MarkModified();
    blendStale_ = false;
    return blended_.get();
}

bool SkinnedMeshRenderer::PrepareDraw(DrawItem& item) {
    if (!sharedMesh || !sharedMaterial) return false;
    const glm::mat4& own = transform().LocalToWorld();
    item.mesh = Blended();
    item.material = sharedMaterial.get();
    item.model = own;
    item.boneMatrices = nullptr;
    if (!sharedMesh->skinned()) return true;

    const std::vector<glm::mat4>& bindposes = sharedMesh->bindposes;
    boneMatrices_.resize(bindposes.size());
    for (std::size_t i = 0; i < bindposes.size(); ++i) {
        Transform* bone = i < bones.size() ? bones[i].get() : nullptr;
        boneMatrices_[i] = bone ? bone->LocalToWorld() * bindposes[i] : own;
    }
    // The item borrows this renderer's own buffer, which the next PrepareDraw() overwrites.
    item.boneMatrices = &boneMatrices_;
    return true;
}

}  // namespace engine
