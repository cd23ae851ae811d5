/*
 * Builds a small assimp mesh by hand with indices that point past its vertices, and checks that
 * the mesh builder drops just those parts.
 */
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <assimp/mesh.h>
#include <gtest/gtest.h>

#include "engine/import/MeshBuilder.h"

namespace {

// One triangle, a second face naming a corner that is not there, and a bone weighing a missing vertex.
TEST(MeshBuilderTest, CornersAndWeightsOfMissingVerticesAreLeftOut) {
    aiMesh part;
    part.mNumVertices = 3;
    // Vertices, faces, indices, bones and weights must come from new, since assimp's destructors
    // delete them when the mesh leaves scope.
    part.mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    part.mNumFaces = 2;
    part.mFaces = new aiFace[2];
    for (aiFace& face : std::span(part.mFaces, 2)) {
        face.mNumIndices = 3;
        face.mIndices = new unsigned[3]{0, 1, 2};
    }
    // The second face becomes {0, 1, 7} with only 3 vertices, so the whole face must go, leaving 3
    // indices instead of 6.
    part.mFaces[1].mIndices[2] = 7;
    part.mNumBones = 1;
    part.mBones = new aiBone*[1]{new aiBone()};
    aiBone& bone = *part.mBones[0];
    bone.mName = "Hips";
    bone.mNumWeights = 2;
    bone.mWeights = new aiVertexWeight[2]{{1, 1.0f}, {40, 1.0f}};

    const engine::BuiltMesh built = engine::BuildMesh({&part});

    const engine::Mesh& mesh = *built.mesh;
    ASSERT_EQ(mesh.triangles.size(), 3u);
    EXPECT_TRUE(std::all_of(mesh.triangles.begin(), mesh.triangles.end(), [](auto i) { return i < 3; }));
    // Weights are kept per vertex, so the entry for vertex 40 must not lengthen the list.
    ASSERT_EQ(mesh.boneWeights.size(), 3u);
    EXPECT_FLOAT_EQ(mesh.boneWeights[1].weight.x + mesh.boneWeights[1].weight.y + mesh.boneWeights[1].weight.z +
                        mesh.boneWeights[1].weight.w,
                    1.0f);
    EXPECT_EQ(built.boneNames, std::vector<std::string>{"Hips"});
}

}  // namespace
