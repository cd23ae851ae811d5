/*
 * Checks which material a renderer draws with and when a renderer appears in the global list,
 * without drawing anything. Two renderers start from one shared material, and writing through one
 * of them must leave the other untouched. The list is compared after each change to the component
 * or its object, so the order of the steps matters.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class RendererComponentTest : public testing_support::EngineTest {};

TEST_F(RendererComponentTest, OwnMaterialIsCopiedOnFirstUseOnly) {
    auto shared = std::make_shared<Material>(glm::vec4(0.5f, 0.5f, 0.5f, 1));
    auto* a = SceneObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("b")->AddComponent<MeshRenderer>();
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;

    // The call to material() puts a private copy into a's sharedMaterial before the colour is
    // written, so b and the shared pointer keep the grey one.
    a->material().color = {1, 0, 0, 1};
    EXPECT_EQ(b->sharedMaterial->color, glm::vec4(0.5f, 0.5f, 0.5f, 1)) << "the other renderer keeps the shared one";
    EXPECT_NE(a->sharedMaterial, shared);
    // The raw pointer identifies the private copy: if material() copied again, sharedMaterial
    // would point elsewhere afterwards.
    Material* own = a->sharedMaterial.get();
    a->material().unlit = true;
    EXPECT_EQ(a->sharedMaterial.get(), own) << "no second copy";
    EXPECT_EQ(a->sharedMaterial->color, glm::vec4(1, 0, 0, 1));

    // Assigning another material starts again from it.
    a->sharedMaterial = shared;
    // The new assignment makes material() copy once more. The fresh copy comes from the shared
    // material, so the unlit flag set on the earlier copy is gone.
    a->material().color = {0, 0, 1, 1};
    EXPECT_EQ(shared->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(a->sharedMaterial->unlit);
}

TEST_F(RendererComponentTest, OnlyEnabledRenderersOnActiveObjectsAreListed) {
    SceneObject* object = SceneObject::Create("a");
    auto* renderer = object->AddComponent<MeshRenderer>();
    EXPECT_EQ(RendererComponent::allRenderers(), std::vector<RendererComponent*>{renderer});
    renderer->SetEnabled(false);
    EXPECT_TRUE(RendererComponent::allRenderers().empty());
    renderer->SetEnabled(true);
    object->SetActive(false);
    EXPECT_TRUE(RendererComponent::allRenderers().empty());
    // Activated again first, so that the empty list at the end is due to destruction and not to
    // the inactive object.
    object->SetActive(true);
    SceneObject::Destroy(object);
    // Destroy takes effect at the end of a frame, so one has to pass before the list is read.
    testing_support::StepFrames(1);
    EXPECT_TRUE(RendererComponent::allRenderers().empty());
}

}  // namespace
