/*
 * Merges Assimp mesh parts into one engine mesh by appending each part's vertices and offsetting
 * its indices by the count already there. Blend shapes and bone weights use the same offset, so a
 * part's vertices must be in place before either is added. Arrays that run parallel to the
 * vertices are padded to the full count, and the weights are normalised once all parts are in.
 */
#include "engine/import/MeshBuilder.h"

#include <algorithm>
#include <string>

#include "engine/import/AssimpConversion.h"

namespace engine {
namespace {

// Finds the bone by name or appends it. Names and bindposes grow together, so one index serves
// both; a bone met again in a later part keeps the bindpose it got first.
int BoneIndex(BuiltMesh& built, const aiBone& bone) {
    const std::string name = bone.mName.C_Str();
    const auto found = std::find(built.boneNames.begin(), built.boneNames.end(), name);
    if (found != built.boneNames.end()) return static_cast<int>(found - built.boneNames.begin());
    built.boneNames.push_back(name);
    built.mesh->bindposes.push_back(ToLeftHanded(ToGlm(bone.mOffsetMatrix)));
    return static_cast<int>(built.boneNames.size()) - 1;
}

// The reference holds only until the next shape is added, since growing the vector may move its
// elements.
BlendShape& ShapeNamed(Mesh& mesh, const std::string& name) {
    for (BlendShape& shape : mesh.blendShapes)
        if (shape.name == name) return shape;
    mesh.blendShapes.push_back({name, {}, {}});
    return mesh.blendShapes.back();
}

// Assimp keeps each shape as whole positions; the mesh keeps how far each vertex moves. Parts merged into one
// mesh share shapes by name, and a part without one of them does not move for it.
void AddBlendShapes(Mesh& mesh, const aiMesh& part, std::uint32_t base) {
    for (unsigned k = 0; k < part.mNumAnimMeshes; ++k) {
        const aiAnimMesh& target = *part.mAnimMeshes[k];
        if (!target.mVertices || target.mNumVertices != part.mNumVertices) continue;
        // Unnamed shapes are matched by position: the third one in each part becomes "Shape2".
        BlendShape& shape = ShapeNamed(mesh, target.mName.length > 0 ? target.mName.C_Str() : "Shape" + std::to_string(k));
        // Vertices of earlier parts that lack this shape get zero offsets here; those of later
        // parts are filled in at the end of BuildMesh.
        shape.deltaVertices.resize(mesh.vertices.size(), glm::vec3(0.0f));
        const bool withNormals = target.mNormals && part.mNormals;
        if (withNormals) shape.deltaNormals.resize(mesh.vertices.size(), glm::vec3(0.0f));
        for (unsigned v = 0; v < part.mNumVertices; ++v) {
            // Both positions are mirrored before subtracting: x going from 1 to 3 becomes -1 to
            // -3, an offset of -2.
            shape.deltaVertices[base + v] = ToLeftHanded(target.mVertices[v]) - ToLeftHanded(part.mVertices[v]);
            if (withNormals) shape.deltaNormals[base + v] = ToLeftHanded(target.mNormals[v]) - ToLeftHanded(part.mNormals[v]);
        }
    }
}

// With slots 0.4, 0.3, 0.2 and 0.1 taken, a new 0.25 replaces the 0.1, while a new 0.05 is
// dropped.
void AddWeight(BoneWeight& weight, int bone, float value) {
    int slot = 0;  // the emptiest slot gives way, so the strongest four influences stay
    for (int i = 1; i < 4; ++i)
        if (weight.weight[i] < weight.weight[slot]) slot = i;
    if (value <= weight.weight[slot]) return;
    weight.boneIndex[slot] = bone;
    weight.weight[slot] = value;
}

}  // namespace

// `parts` must hold at least one mesh, as the name comes from the first.
BuiltMesh BuildMesh(const std::vector<const aiMesh*>& parts) {
    BuiltMesh built;
    built.mesh = std::make_shared<Mesh>();
    Mesh& mesh = *built.mesh;
    mesh.name = parts.front()->mName.C_Str();
    // One part with bones makes the whole mesh skinned, but normals, UVs and colours are kept only
    // if every part has them; otherwise their arrays would fall out of step with the vertices.
    const bool skinned = std::any_of(parts.begin(), parts.end(), [](const aiMesh* m) { return m->HasBones(); });
    const bool withNormals = std::all_of(parts.begin(), parts.end(), [](const aiMesh* m) { return m->HasNormals(); });
    const bool withUv = std::all_of(parts.begin(), parts.end(), [](const aiMesh* m) { return m->HasTextureCoords(0); });
    const bool withColors =
        std::all_of(parts.begin(), parts.end(), [](const aiMesh* m) { return m->HasVertexColors(0); });

    for (const aiMesh* part : parts) {
        // If earlier parts brought 100 vertices, this part's corner 5 becomes index 105.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (unsigned v = 0; v < part->mNumVertices; ++v) {
            mesh.vertices.push_back(ToLeftHanded(part->mVertices[v]));
            if (withNormals) mesh.normals.push_back(ToLeftHanded(part->mNormals[v]));
            if (withUv) mesh.uv.emplace_back(part->mTextureCoords[0][v].x, part->mTextureCoords[0][v].y);
            if (withColors) {
                const aiColor4D& c = part->mColors[0][v];
                mesh.colors.emplace_back(c.r, c.g, c.b, c.a);
            }
        }
        for (unsigned f = 0; f < part->mNumFaces; ++f) {
            const aiFace& face = part->mFaces[f];
            if (face.mNumIndices != 3) continue;  // points and lines left over after triangulation
            // A damaged file may name corners the part does not have.
            if (std::any_of(face.mIndices, face.mIndices + 3, [&](unsigned i) { return i >= part->mNumVertices; }))
                continue;
            // Mirroring turns the winding round: swap two corners to keep the front face.
            mesh.triangles.insert(mesh.triangles.end(),
                                  {base + face.mIndices[0], base + face.mIndices[2], base + face.mIndices[1]});
        }
        AddBlendShapes(mesh, *part, base);
        if (!skinned) continue;
        // Parts without bones get entries too, so boneWeights stays as long as vertices.
        mesh.boneWeights.resize(mesh.vertices.size());
        for (unsigned b = 0; b < part->mNumBones; ++b) {
            const aiBone& bone = *part->mBones[b];
            const int index = BoneIndex(built, bone);
            for (unsigned w = 0; w < bone.mNumWeights; ++w)
                if (bone.mWeights[w].mVertexId < part->mNumVertices)
                    AddWeight(mesh.boneWeights[base + bone.mWeights[w].mVertexId], index, bone.mWeights[w].mWeight);
        }
    }
    for (BlendShape& shape : mesh.blendShapes) {
        shape.deltaVertices.resize(mesh.vertices.size(), glm::vec3(0.0f));
        if (!shape.deltaNormals.empty()) shape.deltaNormals.resize(mesh.vertices.size(), glm::vec3(0.0f));
    }
    // Dropped influences leave a sum below what the file gave, so the remaining ones are scaled to
    // add up to 1. A vertex with no influence is left alone to avoid dividing by zero.
    for (BoneWeight& weight : mesh.boneWeights) {
        const float sum = weight.weight.x + weight.weight.y + weight.weight.z + weight.weight.w;
        if (sum > 0.0f) weight.weight /= sum;
    }
    // Needs the finished triangle list, so it comes last.
    if (!withNormals) mesh.RecalculateNormals();
    return built;
}

}  // namespace engine
