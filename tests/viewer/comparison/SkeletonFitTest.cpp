/*
 * Tests how FitClipToSkeleton rewrites the node paths of a clip so that they match a given
 * skeleton. The fixture builds the skeleton, ClipOn makes a clip from a list of paths and Paths
 * reads them back for comparison. A clip that cannot be matched yields an error text in place of a
 * clip.
 */
#include "viewer/comparison/SkeletonFit.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::VisualiationTool::FitClipToSkeleton;

class SkeletonFitTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = engine::SceneObject::Create("01_01");
        // The child has the same name as the root. Paths are relative to the root and leave it
        // out, so "01_01/Hips" starts at this child.
        engine::SceneObject* armature = engine::SceneObject::Create("01_01", &root->transform());
        engine::SceneObject* hips = engine::SceneObject::Create("Hips", &armature->transform());
        engine::SceneObject::Create("LeftUpLeg", &hips->transform());
    }

    // The curves have no keys, since only their paths are compared. The list is taken by value, so
    // moving the strings out leaves the caller's case intact for the failure message.
    static engine::AnimationClip ClipOn(std::vector<std::string> paths) {
        engine::AnimationClip clip;
        for (auto& path : paths) {
            engine::NodeCurves curves;
            curves.path = std::move(path);
            clip.curves.push_back(std::move(curves));
        }
        return clip;
    }

    static std::vector<std::string> Paths(const engine::AnimationClip& clip) {
        std::vector<std::string> paths;
        for (const auto& c : clip.curves) paths.push_back(c.path);
        return paths;
    }

    engine::SceneObject* root = nullptr;
};

TEST_F(SkeletonFitTest, AnotherTakesTopNodeBecomesTheSkeletonsOwn) {
    struct Case {
        std::vector<std::string> paths;
        std::vector<std::string> fitted;  // empty: refused
    };
    // The first clip fits already and is kept, root curve included. In the second the top node
    // "49_08" becomes "01_01" throughout. The third is refused because the skeleton has no
    // "RightUpLeg", the fourth because its paths start at two different top nodes.
    const std::vector<Case> cases = {
        {{"", "01_01/Hips", "01_01/Hips/LeftUpLeg"}, {"", "01_01/Hips", "01_01/Hips/LeftUpLeg"}},
        {{"49_08", "49_08/Hips", "49_08/Hips/LeftUpLeg"}, {"01_01", "01_01/Hips", "01_01/Hips/LeftUpLeg"}},
        {{"49_08/Hips/RightUpLeg"}, {}},
        {{"49_08/Hips", "Other/Hips"}, {}},
    };
    for (const Case& c : cases) {
        const auto fitted = FitClipToSkeleton(ClipOn(c.paths), root->transform());
        if (c.fitted.empty()) {
            ASSERT_FALSE(fitted) << c.paths.front();
            EXPECT_NE(fitted.error().find("has no node"), std::string::npos);
        } else {
            ASSERT_TRUE(fitted) << fitted.error();
            EXPECT_EQ(Paths(**fitted), c.fitted);
        }
    }
}

}  // namespace
