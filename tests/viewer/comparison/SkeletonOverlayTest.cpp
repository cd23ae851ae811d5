/*
 * Tests the overlay that draws a skeleton as line segments in world space. The fixture builds four
 * joints under a turned rig and hands the topmost to the overlay, which lives on the rig. Each
 * test changes the joints or the overlay's switches, runs frames and then looks at the segments or
 * at whether they are drawn.
 */
#include "viewer/comparison/SkeletonOverlay.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveObject.h"
#include "tests/viewer/comparison/CompareRig.h"
#include "tests/support/EngineTest.h"

namespace {

using compare_test::Frames;
using engine::SceneObject;
using quorrix::VisualiationTool::SkeletonOverlay;

// Hips with a spine and head above and a leg below, under a rig turned and moved off the origin.
class SkeletonOverlayTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rig = SceneObject::Create("Rig");
        rig->transform().SetPosition({2.0f, 0.0f, 0.0f});
        // The quarter turn and the shift make world positions differ from local ones, so segments
        // left in local space would fail the comparisons.
        rig->transform().SetRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
        hips = &Joint("Hips", rig->transform(), {0, 1, 0});
        engine::Transform& spine = Joint("Spine", *hips, {0, 0.5f, 0});
        head = &Joint("Head", spine, {0, 0.4f, 0});
        Joint("Leg", *hips, {0.1f, -0.9f, 0});
        overlay = rig->AddComponent<SkeletonOverlay>();
        overlay->skeletonRoot = hips;
    }

    static engine::Transform& Joint(const char* name, engine::Transform& parent, glm::vec3 offset) {
        SceneObject* joint = SceneObject::Create(name, &parent);
        joint->transform().SetLocalPosition(offset);
        return joint->transform();
    }

    // Asks for the lines object first, because lines() may return null, as when there is no
    // skeleton to draw.
    bool Drawn() const { return overlay->lines() && overlay->lines()->isActiveAndEnabled(); }

    SceneObject* rig = nullptr;
    engine::Transform* hips = nullptr;
    engine::Transform* head = nullptr;
    SkeletonOverlay* overlay = nullptr;
};

TEST_F(SkeletonOverlayTest, EveryJointBelowTheRootIsOneBoneFromItsParentInWorldSpace) {
    Frames(1);
    ASSERT_TRUE(Drawn());
    const auto& bones = overlay->lines()->segments;
    // Four joints give three bones, since the topmost has no bone of its own. The segments go down
    // a branch before the next one starts: hips to spine, spine to head, and the leg after them.
    ASSERT_EQ(bones.size(), 3u);
    const engine::Transform& spine = *head->parent();
    EXPECT_EQ(bones[0].from, hips->position());
    EXPECT_EQ(bones[0].to, spine.position());
    EXPECT_EQ(bones[1].from, spine.position());
    EXPECT_EQ(bones[1].to, head->position());
    // The offsets up to the head are all vertical, so the turn does not affect them: 1 + 0.5 + 0.4
    // = 1.9 above the rig's x of 2.
    EXPECT_NEAR(glm::distance(head->position(), glm::vec3(2.0f, 1.9f, 0.0f)), 0.0f, 1e-5f);

    // A moved joint moves its bone on the next frame, and the bones are not drawn twice.
    head->SetLocalPosition({0, 0.4f, 0.3f});
    // Two frames, because segments added to the old ones instead of replacing them would now
    // number nine.
    Frames(2);
    ASSERT_EQ(overlay->lines()->segments.size(), 3u);
    EXPECT_EQ(overlay->lines()->segments[1].to, head->position());
}

TEST_F(SkeletonOverlayTest, TheBonesShowOnlyWhileSwitchedOnAndTheirBodyIsDrawn) {
    auto& body = engine::PrimitiveObject::Create(engine::PrimitiveType::Cube, "Body", glm::vec4(1.0f));
    auto* bodyRenderer = body.GetComponent<engine::MeshRenderer>();
    // Ties the bones to this renderer. Where it is left unset, as in the test above, they are
    // drawn without a body.
    overlay->shownWith = bodyRenderer;
    struct Case {
        bool drawBones;
        bool bodyDrawn;
        bool shown;
    };
    // Goes through the four combinations and then repeats the first, to show that the bones come
    // back after having been hidden.
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false},
                          Case{false, false, false}, Case{true, true, true}}) {
        overlay->drawBones = c.drawBones;
        bodyRenderer->SetEnabled(c.bodyDrawn);
        Frames(1);
        EXPECT_EQ(Drawn(), c.shown) << "bones " << c.drawBones << ", body " << c.bodyDrawn;
    }
}

TEST_F(SkeletonOverlayTest, WithoutASkeletonNothingIsDrawn) {
    // Cleared before this test runs its first frame, so no bones from an earlier frame are
    // involved.
    overlay->skeletonRoot = nullptr;
    Frames(1);
    EXPECT_FALSE(Drawn());
}

}  // namespace
