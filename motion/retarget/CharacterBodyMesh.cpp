/*
 * Builds one mesh out of separate capsules, one per segment of the shape. Profile lays out the
 * rings along a segment, Build turns each ring into ten vertices with normals, and Weights ties
 * each vertex to up to three bones by its place along the axis. Neighbouring capsules share no
 * vertices, so the joint looks closed only because they overlap and bend with blended weights.
 * Indices run through the whole mesh, so each segment offsets its own.
 */
#include "motion/retarget/CharacterBodyMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace quorrix {

namespace {

constexpr int kSides = 10;
constexpr int kCapRings = 3;
constexpr int kBodyRings = 4;
constexpr float kBlendSpan = 0.3f;  // share of a segment, from each end, that blends with the neighbour
constexpr float kPi = 3.14159265358979f;
// Relative to the segment's radius, because the cosine at a pole comes out tiny in floats rather
// than exactly zero.
constexpr float kFlat = 1e-3f;  // a pole ring: its quads fold into triangles

struct Ring {
    float along;   // distance from `from` along the axis
    float radius;
};

// Gives 11 rings from pole to pole. For length 0.4 and radius 0.1 the first cap lies at -0.1,
// about -0.087, -0.05 and 0, the body at 0.1, 0.2 and 0.3, and the second cap runs from 0.4 to
// 0.5.
std::vector<Ring> Profile(float length, float radius) {
    std::vector<Ring> rings;
    for (int k = 0; k <= kCapRings; ++k) {
        const float angle = -kPi / 2.0f + static_cast<float>(k) * (kPi / 2.0f) / kCapRings;
        rings.push_back({radius * std::sin(angle), radius * std::cos(angle)});
    }
    // Starts at 1 and stops before the last step, since the caps already supply the rings at 0 and
    // at `length`.
    for (int j = 1; j < kBodyRings; ++j) rings.push_back({length * static_cast<float>(j) / kBodyRings, radius});
    for (int k = 0; k <= kCapRings; ++k) {
        const float angle = static_cast<float>(k) * (kPi / 2.0f) / kCapRings;
        rings.push_back({length + radius * std::sin(angle), radius * std::cos(angle)});
    }
    return rings;
}

engine::BoneWeight Weights(const CharacterShape::Segment& segment, const std::map<std::string, int>& boneIndex,
                           float t) {
    // At most one share is above zero, as the two spans cover t below 0.3 and above 0.7. With a
    // parent bone, t = 0 gives it 0.5, t = 0.15 gives 0.25 and t = 0.3 nothing. Cap vertices
    // beyond the ends are clamped to 0.5.
    float parentShare = 0.0f;
    float endShare = 0.0f;
    if (!segment.parentBone.empty() && t < kBlendSpan) parentShare = 0.5f * std::clamp(1.0f - t / kBlendSpan, 0.0f, 1.0f);
    if (!segment.endBone.empty() && t > 1.0f - kBlendSpan)
        endShare = 0.5f * std::clamp((t - (1.0f - kBlendSpan)) / kBlendSpan, 0.0f, 1.0f);
    engine::BoneWeight weight;
    // The lookup throws for a bone missing from the map, so each bone that receives weight must be
    // listed there.
    weight.boneIndex.x = boneIndex.at(segment.bone);
    weight.weight.x = 1.0f - parentShare - endShare;
    if (parentShare > 0.0f) {
        weight.boneIndex.y = boneIndex.at(segment.parentBone);
        weight.weight.y = parentShare;
    }
    if (endShare > 0.0f) {
        weight.boneIndex.z = boneIndex.at(segment.endBone);
        weight.weight.z = endShare;
    }
    return weight;
}

}  // namespace

std::shared_ptr<engine::Mesh> CharacterBodyMesh::Build(const CharacterShape& shape,
                                                       const std::map<std::string, int>& boneIndex) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Body";
    for (const CharacterShape::Segment& segment : shape.segments) {
        const glm::vec3 axis = segment.to - segment.from;
        const float length = glm::length(axis);
        const glm::vec3 dir = length > 0.0f ? axis / length : glm::vec3(0.0f, 1.0f, 0.0f);
        // A helper nearly parallel to the axis would make the cross product almost zero and its
        // normalised form useless, so steep segments use the x axis instead.
        const glm::vec3 helper = std::abs(dir.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 u = glm::normalize(glm::cross(dir, helper));
        const glm::vec3 v = glm::cross(dir, u);

        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        const std::vector<Ring> rings = Profile(length, segment.radius);
        for (const Ring& ring : rings) {
            // A segment without length becomes a ball, and 0.5 keeps it wholly on its own bone.
            const float t = length > 0.0f ? ring.along / length : 0.5f;
            // The nearest point on the segment itself: normals point straight out from the axis
            // along the body and away from the end point on the caps.
            const glm::vec3 centre = segment.from + dir * std::clamp(ring.along, 0.0f, length);
            for (int side = 0; side < kSides; ++side) {
                const float angle = 2.0f * kPi * static_cast<float>(side) / kSides;
                const glm::vec3 p =
                    segment.from + dir * ring.along + (u * std::cos(angle) + v * std::sin(angle)) * ring.radius;
                const glm::vec3 out = p - centre;
                mesh->vertices.push_back(p);
                mesh->normals.push_back(glm::length(out) > 0.0f ? glm::normalize(out) : dir);
                mesh->boneWeights.push_back(Weights(segment, boneIndex, t));
            }
        }
        // Front faces wind clockwise seen from outside (left-handed world): their cross product points out.
        auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            // Callers may pass the corners in either order. The summed vertex normals tell which
            // side is outside, and a face pointing inwards has two corners swapped.
            const glm::vec3 n = glm::cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c] - mesh->vertices[a]);
            const glm::vec3 out = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
            if (glm::dot(n, out) < 0.0f) std::swap(b, c);
            mesh->triangles.insert(mesh->triangles.end(), {a, b, c});
        };
        for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
            for (int side = 0; side < kSides; ++side) {
                const auto next = static_cast<std::uint32_t>((side + 1) % kSides);
                // The last side joins back to the first: for r = 2 and side = 9 the corners are
                // first + 29, 20, 39 and 30.
                const std::uint32_t a = first + static_cast<std::uint32_t>(r * kSides) + static_cast<std::uint32_t>(side);
                const std::uint32_t b = first + static_cast<std::uint32_t>(r * kSides) + next;
                const std::uint32_t c = a + kSides;
                const std::uint32_t d = b + kSides;
                // On a pole ring a and b coincide, or c and d at the far end, so the triangle
                // using both would have no area and is left out.
                if (rings[r].radius > kFlat * segment.radius) triangle(a, b, d);
                if (rings[r + 1].radius > kFlat * segment.radius) triangle(a, d, c);
            }
        }
    }
    mesh->MarkModified();
    return mesh;
}

}  // namespace quorrix
