#pragma once

#include <assimp/matrix4x4.h>
#include <assimp/quaternion.h>
#include <assimp/vector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Assimp's right-handed data into our left-handed world: the X axis is mirrored.
inline glm::vec3 ToLeftHanded(const aiVector3D& v) { return {-v.x, v.y, v.z}; }
inline glm::quat ToLeftHanded(const aiQuaternion& q) { return glm::normalize(glm::quat(q.w, q.x, -q.y, -q.z)); }
inline glm::vec3 ToGlm(const aiVector3D& v) { return {v.x, v.y, v.z}; }
inline glm::quat ToGlm(const aiQuaternion& q) { return {q.w, q.x, q.y, q.z}; }
// Column-major glm from row-major Assimp, still right-handed.
inline glm::mat4 ToGlm(const aiMatrix4x4& m) {
    return {m.a1, m.b1, m.c1, m.d1, m.a2, m.b2, m.c2, m.d2, m.a3, m.b3, m.c3, m.d3, m.a4, m.b4, m.c4, m.d4};
}
// M' = P M P with P = diag(-1, 1, 1, 1).
inline glm::mat4 ToLeftHanded(const glm::mat4& m) {
    glm::mat4 r = m;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            if ((c == 0) != (row == 0)) r[c][row] = -r[c][row];
    return r;
}

}  // namespace engine
