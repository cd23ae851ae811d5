/*
 * Drives a live retargeter frame by frame and checks how motion passes from a generic scan through
 * a source humanoid to the target characters. Most tests set an animation source, set targets,
 * step some frames and then read the hips, the flat list of transform pairs or the target list.
 * The order of these calls matters: several tests change it on purpose, or repeat a call before a
 * frame has passed. Some effects show at once and others only at the end of a frame, so the place
 * of each StepFrames call is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/ReferenceHandRig.h"
#include "tests/motion/retarget/RetargetScene.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::RigType;
using retarget_test::RetargetScene;
using testing_support::StepFrames;

// Dereferences the animator and the hips bone without a check, so it may only be given a character
// with a humanoid avatar, such as one from MakeCharacter.
engine::Transform& Hips(engine::SceneObject& character) {
    return *character.GetComponent<engine::Animator>()->GetBoneTransform(engine::HumanBodyBones::Hips);
}

// The tolerance applies to each axis separately, not to the distance between the points. A
// tolerance of 0 demands equal components.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RetargeterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene creates engine objects in its constructor, so the base fixture has to be set
        // up first.
        scene = std::make_unique<RetargetScene>();
        retargeter = scene->retargeter;
    }
    std::unique_ptr<RetargetScene> scene;
    quorrix::LiveHumanoidReTargetingMultipleTargets* retargeter = nullptr;
};

// Passing the object that is already the source takes a shorter path: the flat list is emptied,
// but no new initialisation takes place.
TEST_F(RetargeterTest, SameSourceAgainClearsTheFlatListWithoutInit) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    auto* character = RetargetScene::MakeCharacter("A");
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    retargeter->SetTargetCharacters({character});
    StepFrames(2);
    ASSERT_TRUE(retargeter->isInitialized());
    ASSERT_FALSE(retargeter->TransformMapItemsBody().empty());

    // Gen2 is passed on purpose. The object has not changed, so the new type is ignored, and both
    // the rig type and the source humanoid stay at Gen3.
    retargeter->SetAnimationSource(*generic, RigType::Gen2);
    EXPECT_TRUE(retargeter->TransformMapItemsBody().empty());
    EXPECT_EQ(retargeter->rigType, RigType::Gen3);
    EXPECT_EQ(retargeter->sourceHumanoidObject(), scene->sourceGen3);
    EXPECT_TRUE(retargeter->mapsBodyTransforms());
}

// For Gen3 the children after the first are destroyed, while Gen2 keeps both. The destruction is
// deferred, so the Gen3 case records 2 children during the call and has 1 left after the frame.
TEST_F(RetargeterTest, Gen3SourceKeepsOnlyItsArmature) {
    struct Case {
        RigType rigType;
        std::size_t childrenAfter;
    };
    for (const Case& c : {Case{RigType::Gen3, 1}, Case{RigType::Gen2, 2}}) {
        engine::SceneObject* generic = engine::SceneObject::Create("Scan");
        engine::SceneObject::Create("Armature", &generic->transform());
        engine::SceneObject::Create("Mesh", &generic->transform());
        retargeter->SetAnimationSource(*generic, c.rigType);
        EXPECT_EQ(retargeter->TransformRootChildCount(), 2);  // taken before the end-of-frame destruction
        StepFrames(1);
        ASSERT_EQ(generic->transform().childCount(), c.childrenAfter);
        EXPECT_EQ(generic->transform().GetChild(0)->sceneObject().name(), "Armature");
    }
}

// Init with Gen3x1 after a Gen2 source changes the hips formula but leaves the Gen2 humanoid as
// the source. The hips are checked twice: first against the formula fed with the retargeter's own
// measurements, then against plain numbers that don't depend on them.
TEST_F(RetargeterTest, Gen3x1KeepsTheSourceHumanoidAndUsesTheGen3HipsFormula) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen2);
    auto* character = RetargetScene::MakeCharacter("A", 1.7f, {2.0f, 0.0f, 0.0f});
    retargeter->SetAnimationSource(*generic, RigType::Gen2);
    retargeter->Init(RigType::Gen3x1);
    retargeter->SetTargetCharacters({character});
    EXPECT_EQ(retargeter->sourceHumanoidObject(), scene->sourceGen2);

    // Move the scan's hips so that the correction has something to carry over.
    generic->transform().Find("Pelvis")->SetLocalPosition({0.3f, 0.8f, 0.1f});
    StepFrames(1);

    const quorrix::HumanoidInfo* h = retargeter->HumanoidCacheEntry(*character);
    ASSERT_NE(h, nullptr);
    const engine::Transform& source = scene->sourceGen2->transform();
    const glm::vec3 sourceHips = source.Find("Pelvis")->position();
    // This vector runs from the source hips back to the source root, scaled to the character.
    // Subtracting it, turned by the character's rotation, therefore puts the hips on the matching
    // side of the character's root.
    const glm::vec3 d = (source.position() - sourceHips) * h->MotionRatio();
    const glm::vec3 expected = character->transform().position() - character->transform().rotation() * d -
                               h->Height() + h->RootOffset();
    ExpectNear(Hips(*character).position(), expected, 1e-4f);
    // Worked by hand: root (0, 0, 0), hips 0.93 at Init, target hips 0.901 above its root and the floor.
    EXPECT_NEAR(h->MotionRatio(), 0.901f / 0.93f, 1e-3f);
    // The ratio is about 0.9688, so the hips land near (2.291, 0.775, 0.097). The scan's whole
    // hips offset is scaled, height included, and only then added to the character's root at x =
    // 2.
    ExpectNear(Hips(*character).position(), {2.0f + 0.3f * 0.901f / 0.93f, 0.8f * 0.901f / 0.93f, 0.1f * 0.901f / 0.93f},
               1e-3f);
}

// Gen3x1 has no source humanoid of its own to select. With no earlier one to keep, it takes the
// Gen3 humanoid. No frame is stepped, so SetAnimationSource must have initialised the retargeter
// within the call.
TEST_F(RetargeterTest, Gen3x1WithoutAnyEarlierSourceFallsBackToGen3) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    retargeter->SetAnimationSource(*generic, RigType::Gen3x1);
    EXPECT_TRUE(retargeter->isInitialized());
    EXPECT_EQ(retargeter->sourceHumanoidObject(), scene->sourceGen3);
}

// A Legacy target gets no cache entry, so there is no measured height to correct the hips with.
// They stay within 0.01 of their rest height while the scan is at rest.
TEST_F(RetargeterTest, LegacyMeasuresNothingAndCorrectsNothing) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Legacy);
    auto* character = RetargetScene::MakeCharacter("A");
    const float restHips = Hips(*character).position().y;
    retargeter->SetAnimationSource(*generic, RigType::Legacy);
    retargeter->SetTargetCharacters({character});
    StepFrames(2);
    EXPECT_EQ(retargeter->HumanoidCacheEntry(*character), nullptr);
    EXPECT_NEAR(Hips(*character).position().y, restHips, 0.01f);

    // A height of 5 is far from the rest pose, so a reset by Init would show at once. No frame is
    // stepped before the check, which leaves Init as the only code that could have moved the hips.
    Hips(*character).SetPosition({0.0f, 5.0f, 0.0f});
    retargeter->Init(RigType::Legacy);  // resets the targets it measured: none
    EXPECT_FLOAT_EQ(Hips(*character).position().y, 5.0f);
}

// With the pelvis moved onto the root, the scan carries no hips height, so the whole rest height
// has to come from the character's own measurement. At the ratio of 0.53 used in these tests, a
// height of 1.6 gives hips near 0.848. A lift that added up would reach about 1.696 in the second
// frame.
TEST_F(RetargeterTest, Gen2LiftsTheHipsByTheCharactersHeight) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen2);
    generic->transform().Find("Pelvis")->SetLocalPosition({0.0f, 0.0f, 0.0f});  // root-relative motion
    auto* character = RetargetScene::MakeCharacter("A", 1.6f, {1.0f, 0.0f, 0.0f});
    const float restHips = Hips(*character).position().y;
    retargeter->SetAnimationSource(*generic, RigType::Gen2);
    retargeter->SetTargetCharacters({character});
    for (int frame = 0; frame < 3; ++frame) {  // written absolutely, so the lift never adds up
        StepFrames(1);
        EXPECT_NEAR(Hips(*character).position().y, restHips, 1e-3f);
    }
}

// Covers the order in which the target is measured before any scan exists. Its cache entry then
// holds a source height of 0, which has to be filled in once the source arrives.
TEST_F(RetargeterTest, TargetMeasuredBeforeItsSourceGetsTheSourceHeight) {
    auto* character = RetargetScene::MakeCharacter("A");
    retargeter->Init(RigType::Gen3);  // no scan yet
    retargeter->SetTargetCharacters({character});
    ASSERT_NE(retargeter->HumanoidCacheEntry(*character), nullptr);
    EXPECT_EQ(retargeter->HumanoidCacheEntry(*character)->sourceMotionHeight, 0.0f);

    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    StepFrames(1);
    EXPECT_GT(retargeter->SourceMotionHeight(), 1.0f);
    EXPECT_FLOAT_EQ(retargeter->HumanoidCacheEntry(*character)->sourceMotionHeight, retargeter->SourceMotionHeight());
    const glm::vec3 hips = Hips(*character).position();
    // Catches a division by the source height while that is still 0, which would give infinite or
    // not-a-number positions.
    EXPECT_TRUE(std::isfinite(hips.x) && std::isfinite(hips.y) && std::isfinite(hips.z));
    // 0.53 x 1.75 is 0.9275, so hips between about 0.878 and 0.978 pass.
    EXPECT_NEAR(hips.y, 0.53f * 1.75f, 0.05f);
}

// A swap takes two steps. The call itself appends the new targets after the old ones, and the end
// of the frame drops the old ones. Between the steps both sets are in the target list and each has
// a handler.
TEST_F(RetargeterTest, SwapFromOneTargetToThree) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    auto* a = RetargetScene::MakeCharacter("A");
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    retargeter->SetTargetCharacters({a});
    StepFrames(1);

    auto* b = RetargetScene::MakeCharacter("B");
    auto* c = RetargetScene::MakeCharacter("C");
    auto* d = RetargetScene::MakeCharacter("D");
    auto* ownRenderer = b->AddComponent<engine::MeshRenderer>();
    // The new characters start inactive, so an active b later on shows that the swap itself
    // switched it on.
    for (auto* character : {b, c, d}) character->SetActive(false);
    retargeter->SetTargetCharacters({b, c, d});

    const std::vector<engine::SceneObject*> combined{a, b, c, d};
    EXPECT_EQ(retargeter->DestinationHumanoidCharacters(), combined);
    ASSERT_EQ(retargeter->DestinationHandlerCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(retargeter->DestinationHandlerObject(i), combined[i]);
    EXPECT_TRUE(b->activeSelf());
    // During the first step b is active but not drawn. Its renderer comes back in the second step,
    // when a is switched off.
    EXPECT_FALSE(ownRenderer->enabled());
    EXPECT_TRUE(retargeter->IsSwitchingCharacters());

    StepFrames(1);  // the second step runs at the end of that frame
    const std::vector<engine::SceneObject*> swapped{b, c, d};
    EXPECT_EQ(retargeter->DestinationHumanoidCharacters(), swapped);
    // The handlers are reassigned by index: slot 0 held a and now holds b. The loop stops at 3
    // because the fourth handler stays allocated beyond the end of the target list.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(retargeter->DestinationHandlerObject(i), swapped[i]);
    EXPECT_EQ(retargeter->DestinationHandlerCount(), 4u);  // never shrinks
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(ownRenderer->enabled());
    EXPECT_FALSE(retargeter->IsSwitchingCharacters());
}

// All three calls are made without a frame between them, so {c} arrives while an earlier swap is
// still pending. The last set must win, and neither a nor b may be left active by the interrupted
// swap.
TEST_F(RetargeterTest, SecondSwapDuringTheFirstEndsWithTheSecondSet) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    auto* a = RetargetScene::MakeCharacter("A");
    auto* b = RetargetScene::MakeCharacter("B");
    auto* c = RetargetScene::MakeCharacter("C");
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    retargeter->SetTargetCharacters({a});
    retargeter->SetTargetCharacters({b});
    retargeter->SetTargetCharacters({c});
    StepFrames(2);
    EXPECT_EQ(retargeter->DestinationHumanoidCharacters(), std::vector<engine::SceneObject*>{c});
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
}

// b belongs to the outgoing and the incoming set. Switching off the outgoing characters must
// therefore skip those that are also in the new list, or b would vanish.
TEST_F(RetargeterTest, CharacterInBothListsStaysVisible) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    auto* a = RetargetScene::MakeCharacter("A");
    auto* b = RetargetScene::MakeCharacter("B");
    auto* c = RetargetScene::MakeCharacter("C");
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    retargeter->SetTargetCharacters({a, b});
    retargeter->SetTargetCharacters({b, c});
    StepFrames(1);
    EXPECT_EQ(retargeter->DestinationHumanoidCharacters(), (std::vector<engine::SceneObject*>{b, c}));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
}

// An empty list is ignored, not taken as a request to remove the targets: the old target stays and
// no swap begins.
TEST_F(RetargeterTest, EmptyTargetListChangesNothing) {
    auto* a = RetargetScene::MakeCharacter("A");
    retargeter->SetTargetCharacters({a});
    retargeter->SetTargetCharacters({});
    EXPECT_EQ(retargeter->DestinationHumanoidCharacters(), std::vector<engine::SceneObject*>{a});
    EXPECT_FALSE(retargeter->IsSwitchingCharacters());
}

// Thirty frames would expose pairs that are added again on each pass, as the list would keep
// growing. The expected size is one pair for each described node plus one for the root that
// MakeGeneric puts above them.
TEST_F(RetargeterTest, FlatListHoldsEachPairOnceAndNeverSwitchesWithoutWideNodes) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    retargeter->SetTargetCharacters({RetargetScene::MakeCharacter("A")});
    StepFrames(30);
    EXPECT_TRUE(retargeter->mapsBodyTransforms());
    EXPECT_EQ(retargeter->TransformMapItemsBody().size(), RetargetScene::Description(RigType::Gen3).nodes.size() + 1);
}

// One name that can't be matched below a node with many children makes the retargeter stop walking
// the hierarchy and copy from the flat list instead. The test checks that the switch happens, that
// the list stops growing and that motion still arrives through it.
TEST_F(RetargeterTest, SwitchesToTheFlatListAfterAMissAmongManyChildren) {
    // Both rigs get a node with 81 children; the scan's last one is named differently.
    auto addWideNode = [](engine::SceneObject& root, const std::string& lastName) {
        engine::Transform& wide = engine::SceneObject::Create("Extras", &root.transform())->transform();
        for (int i = 0; i < 81; ++i)
            engine::SceneObject::Create(i == 80 ? lastName : "e" + std::to_string(i), &wide);
    };
    engine::SceneObject* humanoid =
        *quorrix::HumanoidRigBuilder::Build("WideLegacy", RetargetScene::Description(RigType::Legacy));
    addWideNode(*humanoid, "e80");
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Legacy);
    addWideNode(*generic, "other");
    // SetAnimationSource selects the source humanoid by rig type, so the wide rig has to take the
    // Legacy place before that call.
    retargeter->sourceLegacyHumanoid = humanoid;
    retargeter->SetAnimationSource(*generic, RigType::Legacy);
    retargeter->SetTargetCharacters({RetargetScene::MakeCharacter("A")});

    StepFrames(1);
    EXPECT_FALSE(retargeter->mapsBodyTransforms());
    const std::size_t pairs = retargeter->TransformMapItemsBody().size();
    // The spine is moved only after the switch, so its new position can reach the humanoid only
    // through the pairs gathered earlier.
    generic->transform().Find("mixamorig:Hips/mixamorig:Spine")->SetLocalPosition({0.0f, 0.2f, 0.05f});
    StepFrames(5);
    EXPECT_EQ(retargeter->TransformMapItemsBody().size(), pairs);
    ExpectNear(humanoid->transform().Find("mixamorig:Hips/mixamorig:Spine")->localPosition(), {0.0f, 0.2f, 0.05f},
               1e-6f);
}

// Each case runs its own retargeter on the shared Gen3 humanoid. The thumb is compared with the
// reference pose when a pose is found and with the scan's own rotation when none is.
TEST_F(RetargeterTest, HandPoseOverridesTheScanFingers) {
    auto hand = quorrix::ReferenceHandRig::Build(nullptr, quorrix::ReferenceHandRig::DefaultFile());
    ASSERT_TRUE(hand);
    struct Case {
        std::string poseName;
        bool overridden;
    };
    for (const Case& c : {Case{"handPose_elegantAlmostOpen", true}, Case{"handPose_unknown", false}}) {
        SCOPED_TRACE(c.poseName);
        auto* object = engine::SceneObject::Create("Retargeting " + c.poseName);
        auto* r = object->AddComponent<quorrix::LiveHumanoidReTargetingMultipleTargets>();
        r->sourceGen3Humanoid = scene->sourceGen3;
        r->settingOverrideHandPose = true;
        r->transformMapItemsHands = hand->transformMapItemsHands;
        r->bodyPartsOverridePoses = hand->bodyPartsOverridePoses;
        // The pose name in the table only labels the case. What makes the lookup fail is this
        // renaming, which leaves no pose with an id that the retargeter looks for.
        if (!c.overridden)
            for (auto& pose : r->bodyPartsOverridePoses) pose.idName += "_renamed";
        engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
        r->SetAnimationSource(*generic, RigType::Gen3);
        r->SetTargetCharacters({RetargetScene::MakeCharacter("A")});
        // Has to be read before the frame, because the override writes into the scan's own
        // fingers.
        const glm::quat scanThumb = generic->transform().FindDeep("LThumb")->localRotation();
        StepFrames(1);

        const glm::quat thumb = generic->transform().FindDeep("LThumb")->localRotation();
        const glm::quat posed = hand->bodyPartsOverridePoses[0].transformMapItems[0].referenceTransform->localRotation();
        EXPECT_EQ(r->CurrentHandOverridePose().has_value(), c.overridden);
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(thumb, c.overridden ? posed : scanThumb)), 1.0f, 1e-5f);
        if (c.overridden) {
            // Makes sure that the reference pose really differs from the scan, as the check above
            // would otherwise pass without an override. A dot product of 0.9999 is a turn of about
            // 1.6 degrees.
            EXPECT_LT(std::abs(glm::dot(thumb, scanThumb)), 0.9999f);
        }
        // Stops this retargeter before the next case, which would otherwise share the source
        // humanoid with it.
        object->SetActive(false);
    }
}

// The retargeting pass also writes the hand's rotation, so a forced value survives the frame only
// if it is applied after that pass.
TEST_F(RetargeterTest, ForcedRotationsAreAppliedAfterThePass) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    auto* character = RetargetScene::MakeCharacter("A");
    engine::Transform* hand = character->transform().FindDeep("LeftHand");
    retargeter->overrideTransformRotationInfosList.push_back({hand, {10.0f, 20.0f, 30.0f}});
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    retargeter->SetTargetCharacters({character});
    StepFrames(1);
    ExpectNear(hand->localEulerAngles(), {10.0f, 20.0f, 30.0f}, 1e-3f);
}

// Disabling drops the initialised state. Enabling the component again does not bring it back, even
// after a frame; it takes an explicit call to Init.
TEST_F(RetargeterTest, DisablingStopsRetargetingUntilTheNextInit) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    StepFrames(1);  // its first frame is behind it
    ASSERT_TRUE(retargeter->isInitialized());
    retargeter->SetEnabled(false);
    EXPECT_FALSE(retargeter->isInitialized());
    retargeter->SetEnabled(true);
    StepFrames(1);
    EXPECT_FALSE(retargeter->isInitialized());
    retargeter->Init(RigType::Gen3);
    EXPECT_TRUE(retargeter->isInitialized());
}

// After the reset the scan's hips are moved to their parent's origin, a change that would show in
// the target if the motion still passed through. The tolerance of 0 means that the target may not
// move at all.
TEST_F(RetargeterTest, ResetRetargetingFreezesTheTargets) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    auto* character = RetargetScene::MakeCharacter("A");
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    retargeter->SetTargetCharacters({character});
    StepFrames(1);
    retargeter->ResetRetargeting();
    const glm::vec3 before = Hips(*character).position();
    generic->transform().FindDeep("Hips")->SetLocalPosition({0.0f, 0.0f, 0.0f});
    StepFrames(1);
    ExpectNear(Hips(*character).position(), before, 0.0f);
}

// Hiding needs an animation source. With one set, it switches off the renderers of the scan and of
// the Legacy and Gen2 humanoids. The Gen3 humanoid stays visible, even though it is the source in
// use here.
TEST_F(RetargeterTest, VisibilitySwitchLeavesTheGen3HumanoidAlone) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    std::vector<engine::MeshRenderer*> renderers;
    // The order fixes the indices used below: 0 is the scan, 1 Legacy, 2 Gen2 and 3 Gen3.
    for (engine::SceneObject* object : {generic, scene->sourceLegacy, scene->sourceGen2, scene->sourceGen3})
        renderers.push_back(object->transform().GetChild(0)->sceneObject().AddComponent<engine::MeshRenderer>());
    retargeter->SetSourceCharactersVisiblity(false);  // no scan yet: nothing changes
    EXPECT_TRUE(renderers[0]->enabled());
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    retargeter->SetSourceCharactersVisiblity(false);
    EXPECT_FALSE(renderers[0]->enabled());
    EXPECT_FALSE(renderers[1]->enabled());
    EXPECT_FALSE(renderers[2]->enabled());
    EXPECT_TRUE(renderers[3]->enabled());
}

// The root becomes not-a-number only after source and target are set, so the setup still works
// with finite values. The empty flat list shows that the copy was skipped, which keeps the bad
// value out of the source humanoid.
TEST_F(RetargeterTest, NotANumberRootSkipsTheCopyButStillPoses) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    retargeter->SetTargetCharacters({RetargetScene::MakeCharacter("A")});
    generic->transform().SetLocalPosition({std::nanf(""), 0.0f, 0.0f});
    StepFrames(1);
    EXPECT_TRUE(retargeter->TransformMapItemsBody().empty());
    EXPECT_FALSE(std::isnan(scene->sourceGen3->transform().localPosition().x));
}

TEST_F(RetargeterTest, InvalidTargetFailsWithTheAvatarError) {
    engine::SceneObject* generic = RetargetScene::MakeGeneric(RigType::Gen3);
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    auto* plain = engine::SceneObject::Create("Plain");
    // An animator without an avatar gets past a check for the component alone, so the error has to
    // come from the avatar check.
    plain->AddComponent<engine::Animator>();
    try {
        retargeter->SetTargetCharacters({plain});
        // Records a failure and leaves the test, so a call that throws nothing can't pass
        // unnoticed.
        FAIL() << "expected the avatar error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "The passed Animator does not contain a valid humanoid avatar: Plain");
    }
}

}  // namespace
