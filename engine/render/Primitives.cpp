/*
 * Builds the shapes from square faces or, for the sphere, from a grid of longitudes and latitudes.
 * Make returns a new mesh on each call, which a caller can edit freely; Get calls it once per type
 * and then hands out the same mesh, so an edit there reaches all users.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// One square face of side `size` centred at `center`, seen from its normal side with `up` pointing up.
void AddFace(Mesh& mesh, glm::vec3 center, glm::vec3 normal, glm::vec3 up, float size) {
    // The normal and up must be unit length and perpendicular, or the face comes out skewed or the
    // wrong size. For the quad, -Z x +Y gives +X as right.
    glm::vec3 right = glm::cross(normal, up);
    glm::vec3 halfRight = right * (size * 0.5f);
    glm::vec3 halfUp = up * (size * 0.5f);
    // Indices count from here, so faces can be added one after another. Each has its own four
    // vertices, which keeps a cube's edges sharp.
    auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {center - halfRight - halfUp, center + halfRight - halfUp,
                                               center - halfRight + halfUp, center + halfRight + halfUp});
    mesh.uv.insert(mesh.uv.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}});
    mesh.normals.insert(mesh.normals.end(), 4, normal);
    // Bottom left, top left, bottom right, then top left, top right, bottom right: both clockwise
    // from the front.
    mesh.triangles.insert(mesh.triangles.end(), {first, first + 2, first + 1, first + 2, first + 3, first + 1});
}

void MakeSphere(Mesh& mesh) {
    constexpr int longitudes = 32;
    constexpr int latitudes = 16;
    for (int j = 0; j <= latitudes; ++j) {
        float theta = glm::pi<float>() * (static_cast<float>(j) / latitudes - 0.5f);
        // The last column repeats the first one's positions with u = 1 instead of 0, so the
        // texture does not run backwards across the seam. That makes 33 x 17 = 561 vertices.
        for (int i = 0; i <= longitudes; ++i) {
            float phi = glm::two_pi<float>() * static_cast<float>(i) / longitudes;
            glm::vec3 n(std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
            mesh.vertices.push_back(n * 0.5f);
            mesh.normals.push_back(n);
            mesh.uv.emplace_back(static_cast<float>(i) / longitudes, static_cast<float>(j) / latitudes);
        }
    }
    // A row holds 33 vertices, so index(0, 1) is 33.
    auto index = [](int i, int j) { return static_cast<std::uint32_t>(j * (longitudes + 1) + i); };
    for (int j = 0; j < latitudes; ++j) {
        for (int i = 0; i < longitudes; ++i) {
            std::array<std::array<std::uint32_t, 3>, 2> quads = {{{index(i, j), index(i, j + 1), index(i + 1, j)},
                                                                  {index(i, j + 1), index(i + 1, j + 1), index(i + 1, j)}}};
            for (auto& t : quads) {
                const glm::vec3& a = mesh.vertices[t[0]];
                const glm::vec3& b = mesh.vertices[t[1]];
                const glm::vec3& c = mesh.vertices[t[2]];
                glm::vec3 faceNormal = glm::cross(b - a, c - a);
                // Each grid cell touching a pole has one triangle with two corners there. Dropping
                // these leaves 1024 - 64 = 960 triangles.
                if (glm::length(faceNormal) < 1e-9f) continue;  // degenerate at the poles
                // The sphere is centred on the origin, so the corner sum points outwards; a normal
                // against it means the winding is inside out.
                if (glm::dot(faceNormal, a + b + c) < 0.0f) std::swap(t[1], t[2]);
                mesh.triangles.insert(mesh.triangles.end(), t.begin(), t.end());
            }
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Make(PrimitiveType type) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    switch (type) {
        case PrimitiveType::Quad:
            mesh->name = "Quad";
            AddFace(*mesh, glm::vec3(0.0f), -z, y, 1.0f);
            break;
        case PrimitiveType::Plane:
            mesh->name = "Plane";
            AddFace(*mesh, glm::vec3(0.0f), y, z, 10.0f);
            break;
        case PrimitiveType::Cube:
            mesh->name = "Cube";
            AddFace(*mesh, x * 0.5f, x, y, 1.0f);
            AddFace(*mesh, -x * 0.5f, -x, y, 1.0f);
            AddFace(*mesh, y * 0.5f, y, z, 1.0f);
            AddFace(*mesh, -y * 0.5f, -y, -z, 1.0f);
            AddFace(*mesh, z * 0.5f, z, y, 1.0f);
            AddFace(*mesh, -z * 0.5f, -z, y, 1.0f);
            break;
        case PrimitiveType::Sphere:
            mesh->name = "Sphere";
            MakeSphere(*mesh);
            break;
    }
    return mesh;
}

std::shared_ptr<Mesh> Primitives::Get(PrimitiveType type) {
    // One slot per PrimitiveType, indexed by its value: a new type needs a larger array.
    static std::array<std::shared_ptr<Mesh>, 4> shared;
    auto& mesh = shared[static_cast<std::size_t>(type)];
    if (!mesh) mesh = Make(type);
    return mesh;
}

}  // namespace engine
