/*
 * Checks the two ways RigDebugger shows a skeleton: as segments of one line renderer on its own
 * object, and as separate elements placed for the bones. The fixture builds a small branching
 * skeleton, and Ends and Bone turn drawn segments and joint pairs into the same from-to form, so a
 * comparison covers both place and order. Poses are changed first and a frame is stepped before
 * the lines are read again.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "motion/live/RigDebugger.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace quorrix;
using engine::SceneObject;
using engine::Transform;

class RigDebuggerTest : public testing_support::EngineTest {
protected:
    // hips -> spine -> head, and hips -> leg: two branches, so the order shows.
    void SetUp() override {
        EngineTest::SetUp();
        hips = &SceneObject::Create("Hips")->transform();
        spine = Joint("Spine", *hips, {0, 1, 0});
        head = Joint("Head", *spine, {0, 1, 0});
        leg = Joint("Leg", *hips, {0.2f, -1, 0});
    }
    static Transform* Joint(const char* name, Transform& parent, glm::vec3 local) {
        Transform* joint = &SceneObject::Create(name, &parent)->transform();
        joint->SetLocalPosition(local);
        return joint;
    }
    static std::vector<std::pair<glm::vec3, glm::vec3>> Ends(const engine::LineRenderer& line) {
        std::vector<std::pair<glm::vec3, glm::vec3>> ends;
        for (const engine::LineSegment& segment : line.segments) ends.emplace_back(segment.from, segment.to);
        return ends;
    }
    // The parent comes first, as in a segment's from and to; swapped arguments would not match a
    // drawn bone.
    static std::pair<glm::vec3, glm::vec3> Bone(const Transform* a, const Transform* b) {
        return {a->position(), b->position()};
    }

    Transform *hips = nullptr, *spine = nullptr, *head = nullptr, *leg = nullptr;
};

TEST_F(RigDebuggerTest, DrawsEveryBoneDepthFirstInItsColourWhileEnabled) {
    auto* debugger = hips->sceneObject().AddComponent<RigDebugger>();
    EXPECT_EQ(debugger->rootNode.get(), hips) << "its own transform by default";
    debugger->lineColor = {1, 0, 1, 1};
    testing_support::StepFrames(1);
    auto* line = hips->sceneObject().GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    // The spine's branch is finished before the leg starts. A walk level by level would put hips
    // to leg second.
    EXPECT_EQ(Ends(*line), (std::vector{Bone(hips, spine), Bone(spine, head), Bone(hips, leg)}));
    EXPECT_EQ(line->color, glm::vec4(1, 0, 1, 1));

    // The lines follow the pose.
    spine->SetLocalPosition({0, 2, 0});
    testing_support::StepFrames(1);
    EXPECT_EQ(Ends(*line)[1], Bone(spine, head));

    debugger->SetEnabled(false);
    // The list must lose the line while the debugger is disabled, and regain that one line, not a
    // second, when it is enabled.
    EXPECT_TRUE(engine::LineRenderer::allLineRenderers().empty());
    debugger->SetEnabled(true);
    EXPECT_EQ(engine::LineRenderer::allLineRenderers().size(), 1u);
}

TEST_F(RigDebuggerTest, PlacedElementsJoinEachBoneChildrenFirstAndFollowIt) {
    SceneObject* holder = SceneObject::Create("Debugger");
    auto* debugger = holder->AddComponent<RigDebugger>();
    // Disabled, the debugger adds no line of its own, so the list read below holds just the placed
    // elements.
    debugger->SetEnabled(false);
    SceneObject* prototype = SceneObject::Create("Element");
    prototype->SetLayer(5);
    auto* prototypeLine = prototype->AddComponent<engine::LineRenderer>();
    prototypeLine->color = {0, 1, 1, 1};
    prototypeLine->width = 4.0f;
    debugger->debugElement = prototype->AddComponent<RigDebugElement>();
    debugger->debugElement->line = prototypeLine;
    // The prototype is switched off before the copies are made, which keeps its own line out of
    // the list. The copies must appear there all the same.
    prototype->SetActive(false);

    debugger->PlaceElements(*hips);
    testing_support::StepFrames(1);
    std::vector<std::pair<glm::vec3, glm::vec3>> placed;
    for (engine::LineRenderer* line : engine::LineRenderer::allLineRenderers()) {
        EXPECT_EQ(line->color, glm::vec4(0, 1, 1, 1));
        EXPECT_EQ(line->width, 4.0f);
        EXPECT_EQ(line->sceneObject().layer(), 5);
        EXPECT_EQ(line->transform().parent(), nullptr) << "at the top of the scene";
        ASSERT_EQ(line->segments.size(), 1u);
        placed.emplace_back(line->segments[0].from, line->segments[0].to);
    }
    // The deeper bone is placed first: spine to head precedes hips to spine, the reverse of the
    // drawing order. The indices 0 and 2 used below rely on this order.
    EXPECT_EQ(placed, (std::vector{Bone(spine, head), Bone(hips, spine), Bone(hips, leg)}));

    head->SetLocalPosition({1, 1, 0});
    testing_support::StepFrames(1);
    EXPECT_EQ(engine::LineRenderer::allLineRenderers()[0]->segments[0].to, head->position());

    // A joint that goes away takes its line with it.
    SceneObject::Destroy(&leg->sceneObject());
    testing_support::StepFrames(2);
    // Index 2 is the line from hips to leg. Its renderer stays in the list and loses its segment.
    EXPECT_TRUE(engine::LineRenderer::allLineRenderers()[2]->segments.empty());
}

}  // namespace
