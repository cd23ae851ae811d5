#include <assimp/scene.h>
#include <gtest/gtest.h>

#include "engine/import/ModelBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

class ModelBuilderTest : public testing_support::EngineTest {};

// A damaged file's node may name a mesh the scene does not hold: the node is built without it.
TEST_F(ModelBuilderTest, ANodeNamingAMissingMeshIsBuiltWithoutIt) {
    aiScene scene;
    scene.mRootNode = new aiNode("Body");
    scene.mRootNode->mNumMeshes = 1;
    scene.mRootNode->mMeshes = new unsigned[1]{3};
    engine::ModelBuildRequest request;
    request.scene = &scene;
    request.name = "Model";
    engine::ImportedAssets assets;

    engine::SceneObject* root = engine::BuildModel(request, assets);

    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->transform().childCount(), 1u);
    EXPECT_EQ(root->transform().GetChild(0)->sceneObject().name(), "Body");
    EXPECT_EQ(root->GetComponentInChildren<engine::MeshFilter>(true), nullptr);
    EXPECT_TRUE(assets.meshes.empty());
}

}  // namespace
