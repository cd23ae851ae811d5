/*
 * Checks the built-in character catalogue and what choosing an entry sets off. The fixture builds
 * the catalogue from its default file, gives ModelsInfo the items and a credits panel with four
 * rows, and sets up a retargeter with a Gen3 source. A choice made through SetModel,
 * SetDefaultModel or a picker button is then followed to the selected index, the active
 * characters, the retargeter's targets and the credits. Other tests look at the built characters
 * themselves: skeleton, skinning, materials, icons and spring bones.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/SkinnedMeshRenderer.h"
#include "motion/retarget/CharacterCatalogue.h"
#include "motion/retarget/CharacterShape.h"
#include "motion/retarget/DynamicBoneExt.h"
#include "motion/retarget/ModelSelectionItem.h"
#include "motion/retarget/ModelSelectionItemsContainer.h"
#include "motion/retarget/ModelsInfo.h"
#include "tests/motion/retarget/RetargetScene.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::ModelListItem;
using quorrix::ModelsInfo;
using testing_support::StepFrames;

class CatalogueTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = std::make_unique<retarget_test::RetargetScene>();
        scene->retargeter->SetAnimationSource(*retarget_test::RetargetScene::MakeGeneric(quorrix::RigType::Gen3),
                                              quorrix::RigType::Gen3);
        auto* characters = engine::SceneObject::Create("Characters");
        auto items = quorrix::CharacterCatalogue::Build(characters->transform(), quorrix::CharacterCatalogue::DefaultFile());
        ASSERT_TRUE(items) << items.error();
        auto* panel = engine::SceneObject::Create("Credits");
        credits = panel->AddComponent<quorrix::CreditsUI>();
        // The loop works on the addresses of the panel's row fields, so each field receives its
        // own new row. The link object is created too, because the credit tests read whether it is
        // active.
        for (auto* row : {&credits->creditsListemCreator, &credits->creditsListemLicense, &credits->creditsListemAccess,
                          &credits->creditsListemChanges}) {
            auto* rowObject = engine::SceneObject::Create("Row", &panel->transform());
            *row = rowObject->AddComponent<quorrix::CreditsListem>();
            (*row)->buttonExternalLink = engine::SceneObject::Create("Link", &rowObject->transform());
        }
        models = engine::SceneObject::Create("Models")->AddComponent<ModelsInfo>();
        // The list is moved out of the result, so `items` is spent afterwards. The items are in
        // place before the first frame is stepped.
        models->modelItems = std::move(*items);
        StepFrames(1);
    }

    // The index is not checked, so the caller must stay within the catalogue. The order is that of
    // modelAnimators, which lets the result be compared directly with the retargeter's list.
    std::vector<engine::SceneObject*> Characters(int index) const {
        std::vector<engine::SceneObject*> objects;
        for (const auto& animator : models->modelItems[static_cast<std::size_t>(index)].modelAnimators)
            objects.push_back(&animator->sceneObject());
        return objects;
    }

    std::unique_ptr<retarget_test::RetargetScene> scene;
    quorrix::CreditsUI* credits = nullptr;
    ModelsInfo* models = nullptr;
};

TEST_F(CatalogueTest, HasVariedSingleAndGroupEntriesOfValidCharacters) {
    // Index 35 is used below and needs at least 36 entries, so a shorter catalogue stops the test
    // here.
    ASSERT_GE(models->modelItems.size(), 36u);
    EXPECT_EQ(models->modelItems[24].modelAnimators.size(), 1u);
    EXPECT_GE(models->modelItems[35].modelAnimators.size(), 2u);
    std::set<int> heights;
    std::set<int> colours;
    for (const ModelListItem& item : models->modelItems) {
        ASSERT_FALSE(item.modelAnimators.empty()) << item.meshName;
        ASSERT_TRUE(item.iconSprite);
        // An entry with several animators must set at least one of the two flags, and an entry
        // with one animator must set neither.
        EXPECT_EQ(item.usesManyModelsContainer || item.usesAutoModelSwap, item.modelAnimators.size() > 1) << item.meshName;
        for (const auto& animator : item.modelAnimators) {
            ASSERT_TRUE(animator);
            EXPECT_FALSE(animator->sceneObject().activeSelf()) << item.meshName;
            ASSERT_TRUE(animator->avatar) << item.meshName;
            EXPECT_TRUE(animator->avatar->HasBone(engine::HumanBodyBones::LeftIndexDistal));
            // Cut to whole hundredths, a scale of 1.25 counts as 125. The set drops repeats, so
            // its size is the number of heights that differ at this precision; colours are counted
            // the same way by their red value.
            heights.insert(static_cast<int>(animator->humanScale() * 100.0f));
            auto* body = animator->sceneObject().transform().Find("Body")->sceneObject().GetComponent<engine::SkinnedMeshRenderer>();
            ASSERT_NE(body, nullptr);
            colours.insert(static_cast<int>(body->sharedMaterial->color.r * 255.0f));
        }
    }
    EXPECT_GE(heights.size(), 10u);
    EXPECT_GE(colours.size(), 10u);
}

// The first entry, the renderer's default character, wears a ponytail on spring bones; the others bring none.
TEST_F(CatalogueTest, TheFirstCharacterCarriesASpringChain) {
    engine::SceneObject& ada = *Characters(0)[0];
    const auto springs = ada.GetComponents<quorrix::DynamicBoneExt>();
    ASSERT_EQ(springs.size(), 1u);
    ASSERT_TRUE(springs[0]->m_Root);
    EXPECT_EQ(springs[0]->m_Root->sceneObject().name(), quorrix::CharacterShape::kPonytail);
    EXPECT_TRUE(ada.transform().FindDeep("Head")->Find(quorrix::CharacterShape::kPonytail));
    EXPECT_TRUE(Characters(1)[0]->GetComponents<quorrix::DynamicBoneExt>().empty());
}

TEST_F(CatalogueTest, BodiesAreSmoothlySkinned) {
    auto* body = Characters(24)[0]->transform().Find("Body")->sceneObject().GetComponent<engine::SkinnedMeshRenderer>();
    const engine::Mesh& mesh = *body->sharedMesh;
    // Bind poses belong to bones, and weights to vertices, by index. Unequal counts would pair the
    // wrong entries or run past the end in the loops below.
    ASSERT_EQ(mesh.bindposes.size(), body->bones.size());
    ASSERT_EQ(mesh.boneWeights.size(), mesh.vertices.size());
    std::size_t blended = 0;
    for (const engine::BoneWeight& w : mesh.boneWeights) {
        // Weights that did not add up to one would shrink or stretch the vertex relative to the
        // origin when it is skinned.
        EXPECT_NEAR(w.weight.x + w.weight.y + w.weight.z + w.weight.w, 1.0f, 1e-5f);
        // Weight in the second or third slot marks a vertex as shared between bones. More than a
        // quarter must be shared: of 1000 vertices, at least 251.
        if (w.weight.y > 0.0f || w.weight.z > 0.0f) ++blended;
    }
    EXPECT_GT(blended, mesh.vertices.size() / 4);
    // At bind time every bone's bind pose undoes its placement.
    for (std::size_t i = 0; i < body->bones.size(); ++i) {
        // The product should be the identity matrix. glm indexes by column first, so [3][1] is the
        // height part of the translation, the one part compared here.
        const glm::mat4 identity = body->bones[i]->LocalToWorld() * mesh.bindposes[i];
        EXPECT_NEAR(identity[3][1], 0.0f, 1e-4f);
    }
}

TEST_F(CatalogueTest, IconsShowTheCharactersInTheirColours) {
    const engine::Image& icon = models->modelItems[24].iconSprite->image();
    auto* body = Characters(24)[0]->transform().Find("Body")->sceneObject().GetComponent<engine::SkinnedMeshRenderer>();
    // Scaled from the 0 to 1 range to bytes, to match the icon's pixels; the tolerance of one
    // allows for rounding.
    const glm::vec4 colour = body->sharedMaterial->color * 255.0f;
    // Halfway across and at two fifths of the height: in an icon of 100 by 100 this is pixel (50,
    // 40).
    const glm::u8vec4 chest = icon.GetPixel(icon.width / 2, icon.height * 2 / 5);
    EXPECT_NEAR(chest.r, colour.r, 1.0f);
    EXPECT_NEAR(chest.g, colour.g, 1.0f);
    EXPECT_NEAR(chest.b, colour.b, 1.0f);
    EXPECT_NE(icon.GetPixel(2, 2), chest);  // background in the corner
}

TEST_F(CatalogueTest, SetModelSwitchesCharactersCreditsAndTargets) {
    models->SetModel(24);
    StepFrames(1);
    EXPECT_EQ(models->currentlySelectedModelIndex, 24);
    EXPECT_TRUE(Characters(24)[0]->activeSelf());
    EXPECT_EQ(scene->retargeter->DestinationHumanoidCharacters(), Characters(24));
    EXPECT_EQ(credits->creditsListemCreator->label_Value(), models->modelItems[24].labelTextCreator);

    models->SetModel(35);
    StepFrames(1);
    EXPECT_FALSE(Characters(24)[0]->activeSelf());
    // Entry 35 is a group, so its characters must become active together while the single one from
    // entry 24 goes off.
    for (auto* character : Characters(35)) EXPECT_TRUE(character->activeSelf());
    EXPECT_EQ(scene->retargeter->DestinationHumanoidCharacters(), Characters(35));
}

TEST_F(CatalogueTest, SameEntryAgainDoesNothing) {
    models->SetModel(35);
    StepFrames(1);
    // Leaves a mark in the credits. If the second SetModel did its work again, it would write the
    // entry's own text over it.
    credits->creditsListemCreator->SetData("changed", "");
    models->SetModel(35);
    EXPECT_FALSE(scene->retargeter->IsSwitchingCharacters());
    EXPECT_EQ(credits->creditsListemCreator->label_Value(), "changed");
}

TEST_F(CatalogueTest, IndicesOutsideTheCatalogueSelectEntryZero) {
    models->SetModel(0);  // the index starts at 0: nothing happens
    EXPECT_TRUE(scene->retargeter->DestinationHumanoidCharacters().empty());
    for (int index : {99, -3}) {
        // Moves the index away from 0 first, so that the fallback is a real change. Both calls
        // fall in one frame, and the later one must decide the targets.
        models->SetModel(5);
        models->SetModel(index);
        StepFrames(1);
        EXPECT_EQ(models->currentlySelectedModelIndex, 0);
        EXPECT_EQ(scene->retargeter->DestinationHumanoidCharacters(), Characters(0));
    }
}

TEST_F(CatalogueTest, DefaultEntryFollowsTheRigGeneration) {
    // The two generations have different defaults: the group at 35 for Gen3 and the single
    // character at 24 for Gen2.
    models->SetDefaultModel(quorrix::RigType::Gen3);
    EXPECT_EQ(models->currentlySelectedModelIndex, 35);
    models->SetDefaultModel(quorrix::RigType::Gen2);
    EXPECT_EQ(models->currentlySelectedModelIndex, 24);
}

TEST_F(CatalogueTest, EmptyCatalogueChoosesNothing) {
    // Without entries even the fallback to entry zero has nothing to choose, so the index keeps
    // its starting value and a log line tells why.
    models->modelItems.clear();
    models->SetModel(3);
    EXPECT_EQ(models->currentlySelectedModelIndex, 0);
    EXPECT_TRUE(Logged("The character catalogue is empty"));
}

TEST_F(CatalogueTest, CreditRowsShowLinksOnlyWhenThereAreSome) {
    ModelListItem item;
    // With just the licence link filled in, one item shows both forms of a row: the licence
    // underlined with its button on, the creator as plain text with its button off.
    item.linkURLLicense = "https://creativecommons.org/licenses/by/4.0/";
    credits->SetData(item, false);
    EXPECT_EQ(credits->creditsListemCreator->label_Value(), "Details");
    EXPECT_FALSE(credits->creditsListemCreator->buttonExternalLink->activeSelf());
    EXPECT_EQ(credits->creditsListemLicense->label_Value(), "<u>CC Attribution</u>  <sprite name=iconexternallink>");
    EXPECT_TRUE(credits->creditsListemLicense->buttonExternalLink->activeSelf());
    EXPECT_EQ(credits->creditsListemLicense->linkURL, item.linkURLLicense);
    EXPECT_EQ(credits->creditsListemChanges->label_Value(), "added rig and physics");

    // The item still carries its licence link, so this shows that the flag alone blanks the rows
    // and hides the buttons.
    credits->SetData(item, true);
    for (const auto& row : {credits->creditsListemCreator, credits->creditsListemLicense, credits->creditsListemAccess,
                            credits->creditsListemChanges}) {
        EXPECT_EQ(row->label_Value(), "-");
        EXPECT_FALSE(row->buttonExternalLink->activeSelf());
    }
}

TEST_F(CatalogueTest, PickerButtonChoosesItsEntryAndMarksItself) {
    auto* row = engine::SceneObject::Create("Picker");
    auto* container = row->AddComponent<quorrix::ModelSelectionItemsContainer>();
    for (int index : {24, 35}) {
        auto* button = engine::SceneObject::Create("Button", &row->transform())->AddComponent<quorrix::ModelSelectionItem>();
        button->targetIndex = index;
        // Appended in the order 24, 35, so position 1 stands for entry 35. That differs from the
        // starting index 0, and the click therefore causes a real switch.
        container->modelSelectionItems.emplace_back(button);
    }
    ASSERT_EQ(quorrix::ModelSelectionItemsContainer::instance(), container);
    container->modelSelectionItems[1]->ButtonClickhandler();
    EXPECT_EQ(models->currentlySelectedModelIndex, 35);
    EXPECT_EQ(container->modelSelectionItems[1]->outlineColor, container->selectedColor);
    EXPECT_EQ(container->modelSelectionItems[0]->outlineColor, container->deselectedColor);
    EXPECT_EQ(container->selectedColor, glm::vec4(1.0f, 0.92f, 0.016f, 1.0f));
}

}  // namespace
