/*
 * Tests Blink, which closes and opens eyelids through the blend shape weights of a skinned mesh.
 * The fixture gives one face both the renderer and the Blink component and links them. The first
 * test steps forty seconds frame by frame and follows closings, openings and pauses. The second
 * records the weights with Watch, first with the settings the component starts with and then with
 * an empty list.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "viewer/props/Blink.h"

namespace quorrix {
namespace {

using testing_support::StepFrames;

constexpr double kFrame = 1.0 / 60.0;

// A face of one triangle with three shapes: left lid, right lid, a smile.
class BlinkTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->triangles = {0, 1, 2};
        // The order sets the indices: 0 and 1 are the lids, 2 is the smile. Watch returns the
        // weights in that order as x, y and z.
        for (const char* name : {"LeftLid", "RightLid", "Smile"})
            mesh->blendShapes.push_back({name, std::vector<glm::vec3>(3, glm::vec3(0.0f, -0.1f, 0.0f)), {}});
        engine::SceneObject* face = engine::SceneObject::Create("Face");
        skin = face->AddComponent<engine::SkinnedMeshRenderer>();
        skin->sharedMesh = mesh;
        blink = face->AddComponent<Blink>();
        blink->skin = skin;
    }

    // The weights of the three shapes, frame by frame, over `seconds`.
    std::vector<glm::vec3> Watch(double seconds) {
        std::vector<glm::vec3> weights;
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            StepFrames(1, kFrame);
            weights.push_back({skin->GetBlendShapeWeight(0), skin->GetBlendShapeWeight(1), skin->GetBlendShapeWeight(2)});
        }
        return weights;
    }

    engine::SkinnedMeshRenderer* skin = nullptr;
    Blink* blink = nullptr;
};

TEST_F(BlinkTest, TheListedShapesCloseForAMomentAndTwoPausesInARowNeverMatch) {
    blink->multipleBLS = true;
    blink->indexes = {0, 1};
    std::vector<float> pauses;
    int closings = 0;
    bool closed = false;
    int closedFrames = 0;
    // Forty seconds. Even if every pause took the full 5 s and every blink 0.5 s, that would leave
    // room for seven closings, so the six asked for below do not depend on luck.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        const float rateBefore = blink->blinkEyeRate;
        StepFrames(1, kFrame);
        if (blink->blinkEyeRate != rateBefore) pauses.push_back(blink->blinkEyeRate);
        const float left = skin->GetBlendShapeWeight(0);
        EXPECT_EQ(skin->GetBlendShapeWeight(1), left) << "both lids together";
        EXPECT_EQ(skin->GetBlendShapeWeight(2), 0.0f) << "the smile is not listed";
        // The lids jump between open and closed, so no weight in between may show up in any frame.
        ASSERT_TRUE(left == 0.0f || left == 100.0f) << left;
        if (left == 100.0f && !closed) ++closings;
        if (left == 100.0f) ++closedFrames;
        // The first open frame after a blink. 0.5 s is 30 frames, and two more are allowed because
        // the change shows only at whole frames.
        if (closed && left == 0.0f) {
            EXPECT_LE(closedFrames * kFrame, 0.5 + 2 * kFrame) << "open again within the longest blink";
            closedFrames = 0;
        }
        // Set last, because the checks above compare this frame with the one before.
        closed = left == 100.0f;
    }
    ASSERT_GE(pauses.size(), 8u);
    EXPECT_GE(closings, 6) << "blinks every one to five seconds";
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        EXPECT_GE(pauses[i], 1.0f);
        EXPECT_LE(pauses[i], 5.0f);
        if (i > 0) {
            EXPECT_NE(pauses[i], pauses[i - 1]) << "pause " << i;
        }
    }
}

TEST_F(BlinkTest, WithoutTheListTheFirstShapeBlinksAndAnEmptyListMovesNothing) {
    // Twelve seconds are more than twice the longest pause of 5 s, so at least one blink falls
    // within them.
    const std::vector<glm::vec3> single = Watch(12.0);
    bool closedOnce = false;
    for (const glm::vec3& w : single) {
        closedOnce = closedOnce || w.x == 100.0f;
        EXPECT_EQ(w.y, 0.0f);
        EXPECT_EQ(w.z, 0.0f);
    }
    EXPECT_TRUE(closedOnce);

    // The recording may have stopped in the middle of a blink. With an empty list nothing would
    // open the lid again, and a leftover weight of 100 would fail the check below.
    skin->SetBlendShapeWeight(0, 0.0f);
    blink->multipleBLS = true;
    blink->indexes.clear();
    for (const glm::vec3& w : Watch(12.0)) EXPECT_EQ(w, glm::vec3(0.0f));
}

}  // namespace
}  // namespace quorrix
