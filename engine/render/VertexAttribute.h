#pragma once

namespace engine {

// Attribute locations shared by the mesh buffers and the built-in shaders.
namespace VertexAttribute {
constexpr unsigned Position = 0;
constexpr unsigned Normal = 1;
constexpr unsigned Uv = 2;
constexpr unsigned Color = 3;
constexpr unsigned BoneIndex = 4;
constexpr unsigned BoneWeight = 5;
}  // namespace VertexAttribute

}  // namespace engine
