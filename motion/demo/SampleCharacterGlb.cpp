/*
 * Turns character parameters into binary glTF bytes by way of an Assimp scene. The generated shape
 * supplies the skeleton, from which come the node tree, a bone index by name and each node's world
 * matrix at rest; the body mesh is then built with those indices and bound to the skeleton through
 * those matrices. Matrices are multiplied in the skeleton's own frame and mirrored by
 * ToRightHanded only when stored in the scene. The scene owns the nodes, mesh and material until
 * the export is done.
 */
#include "motion/demo/SampleCharacterGlb.h"

#include <map>
#include <unordered_map>
#include <vector>

#include <assimp/material.h>
#include <assimp/scene.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "motion/retarget/CharacterBodyMesh.h"
#include "motion/retarget/CharacterShape.h"

#include "motion/demo/SceneExport.h"

namespace quorrix {
namespace {

// Scale applies first, then rotation, then translation, the same order in which aiMatrix4x4
// composes the node transforms, so the bind matrices agree with the exported nodes.
glm::mat4 Local(const SkeletonDescription::Node& node) {
    return glm::translate(glm::mat4(1.0f), node.position) * glm::toMat4(node.rotation) *
           glm::scale(glm::mat4(1.0f), node.scale);
}

// Bone `b` is node `b` of the skeleton, so the body's bone indices must follow the node order.
// `worldAtRest` must hold every node, or `at` throws.
aiMesh* MakeBody(const engine::Mesh& body, const SkeletonDescription& skeleton,
                 const std::unordered_map<std::string, glm::mat4>& worldAtRest) {
    auto* mesh = new aiMesh();
    mesh->mName = "Body";
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = static_cast<unsigned>(body.vertices.size());
    mesh->mVertices = new aiVector3D[mesh->mNumVertices];
    mesh->mNormals = new aiVector3D[mesh->mNumVertices];
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        mesh->mVertices[v] = ToRightHanded(body.vertices[v]);
        // A body without normals gets upward ones, so the array is always filled.
        mesh->mNormals[v] = body.normals.empty() ? aiVector3D(0, 1, 0) : ToRightHanded(body.normals[v]);
    }
    // Mirroring turns the winding round: two corners swap to keep the front face.
    mesh->mNumFaces = static_cast<unsigned>(body.triangles.size() / 3);
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        mesh->mFaces[f].mNumIndices = 3;
        mesh->mFaces[f].mIndices =
            new unsigned[3]{body.triangles[3 * f], body.triangles[3 * f + 2], body.triangles[3 * f + 1]};
    }
    // The body lists up to four bones per vertex, while Assimp wants the vertices of each bone, so
    // the table is turned round here. Slots of zero weight are dropped before their bone index is
    // read.
    std::vector<std::vector<aiVertexWeight>> weights(skeleton.nodes.size());
    for (unsigned v = 0; v < body.boneWeights.size(); ++v)
        for (int k = 0; k < 4; ++k)
            if (body.boneWeights[v].weight[k] > 0.0f)
                weights[static_cast<std::size_t>(body.boneWeights[v].boneIndex[k])].push_back(
                    {v, body.boneWeights[v].weight[k]});
    mesh->mNumBones = static_cast<unsigned>(skeleton.nodes.size());
    mesh->mBones = new aiBone*[mesh->mNumBones];
    for (unsigned b = 0; b < mesh->mNumBones; ++b) {
        auto* bone = new aiBone();
        bone->mName = skeleton.nodes[b].name;
        // The offset takes a vertex from mesh space into the bone's space at rest. Multiplied by
        // the bone's rest world matrix it gives the identity, so the unposed body keeps its shape.
        bone->mOffsetMatrix = ToRightHanded(glm::inverse(worldAtRest.at(skeleton.nodes[b].name)));
        bone->mNumWeights = static_cast<unsigned>(weights[b].size());
        // Nodes that move no vertex still become bones; they get an array of one unused element
        // and a weight count of 0.
        bone->mWeights = new aiVertexWeight[std::max(1u, bone->mNumWeights)];
        std::copy(weights[b].begin(), weights[b].end(), bone->mWeights);
        mesh->mBones[b] = bone;
    }
    return mesh;
}

}  // namespace

engine::Result<std::string> ExportSampleCharacterGlb(const CharacterParameters& parameters) {
    const CharacterShape shape = CharacterShape::Make(parameters);
    const SkeletonDescription& skeleton = shape.skeleton;
    std::map<std::string, int> boneIndex;
    // The size is read before the new entry is inserted, so the first node gets 0, the second 1,
    // matching the node order as long as names differ.
    for (const auto& node : skeleton.nodes) boneIndex[node.name] = static_cast<int>(boneIndex.size());

    aiScene scene;
    scene.mRootNode = new aiNode(parameters.name);
    std::unordered_map<std::string, aiNode*> byName;
    std::unordered_map<std::string, glm::mat4> worldAtRest;
    for (const auto& node : skeleton.nodes) {
        auto* made = new aiNode(node.name);
        made->mTransformation = aiMatrix4x4(aiVector3D(node.scale.x, node.scale.y, node.scale.z),
                                            ToRightHanded(node.rotation), ToRightHanded(node.position));
        aiNode* parent = node.parent.empty() ? scene.mRootNode : byName.at(node.parent);
        parent->addChildren(1, &made);
        byName[node.name] = made;
        // A parent's world matrix must already be there, so the description has to list parents
        // before children.
        worldAtRest[node.name] = node.parent.empty() ? Local(node) : worldAtRest.at(node.parent) * Local(node);
    }
    // The body hangs directly under the untransformed root, so its mesh space is the space in
    // which the rest matrices were computed.
    auto* bodyNode = new aiNode("Body");
    bodyNode->mNumMeshes = 1;
    bodyNode->mMeshes = new unsigned[1]{0};
    scene.mRootNode->addChildren(1, &bodyNode);

    scene.mNumMeshes = 1;
    scene.mMeshes = new aiMesh* [1] { MakeBody(*CharacterBodyMesh::Build(shape, boneIndex), skeleton, worldAtRest) };
    // The mesh keeps its default material index of 0, which is this sole material.
    auto* material = new aiMaterial();
    const aiString name(parameters.name);
    material->AddProperty(&name, AI_MATKEY_NAME);
    const aiColor4D colour(parameters.color.r, parameters.color.g, parameters.color.b, 1.0f);
    material->AddProperty(&colour, 1, AI_MATKEY_COLOR_DIFFUSE);
    // The same colour is stored under the diffuse and the base colour keys, so it is found under
    // either.
    material->AddProperty(&colour, 1, AI_MATKEY_BASE_COLOR);
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial* [1] { material };

    return ExportSceneBytes(scene, "glb2", "glTF");
}

}  // namespace quorrix
