#pragma once

#include <memory>
#include <string>
#include <vector>

#include <assimp/scene.h>

#include "engine/render/Mesh.h"

namespace engine {

// One or more Assimp meshes as one left-handed mesh (X mirrored, triangles rewound to keep their front).
// `boneNames[i]` names the node that pairs with the mesh's bindposes[i].
struct BuiltMesh {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::string> boneNames;
};

BuiltMesh BuildMesh(const std::vector<const aiMesh*>& parts);

}  // namespace engine
