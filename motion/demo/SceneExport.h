#pragma once

#include <string>

#include <assimp/scene.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Result.h"

namespace quorrix {

// Our left-handed values into the exporters' right-handed frame: the X axis is mirrored.
inline aiVector3D ToRightHanded(const glm::vec3& v) { return {-v.x, v.y, v.z}; }
inline aiQuaternion ToRightHanded(const glm::quat& q) { return {q.w, q.x, -q.y, -q.z}; }
// M mirrored on both sides: every element in the x row or the x column (not both) changes sign.
inline aiMatrix4x4 ToRightHanded(const glm::mat4& m) {
    aiMatrix4x4 out;
    for (unsigned row = 0; row < 4; ++row)
        for (unsigned column = 0; column < 4; ++column)
            out[row][column] =
                ((row == 0) != (column == 0) ? -1.0f : 1.0f) * m[static_cast<int>(column)][static_cast<int>(row)];
    return out;
}

// The bytes of `scene` in the exporter format of that id ("fbxa", "glb2"); `what` names the format in the
// failure.
engine::Result<std::string> ExportSceneBytes(const aiScene& scene, const char* formatId, const std::string& what);

}  // namespace quorrix
