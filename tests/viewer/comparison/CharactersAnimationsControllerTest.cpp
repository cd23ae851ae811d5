/*
 * Plays pairs of short clips on two rigs, one for the input and one for the reconstruction, and
 * checks how the controller swaps, loops, pauses and rebinds them. SetUp wires the rigs but steps
 * no frame, so a test can still change settings before the controller starts in its first frame.
 * StartWithTwoTakes does this for the configured clips, while other tests keep the default and
 * step the frame themselves. Key presses and button handlers then drive the controller, and the
 * results are read back from the animators, labels, renderers and overlays.
 */
#include "viewer/comparison/CharactersAnimationsController.h"

#include <gtest/gtest.h>

#include "viewer/comparison/FollowTransform.h"
#include "viewer/comparison/SkeletonOverlay.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/input/Input.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveObject.h"
#include "engine/ui/Toggle.h"
#include "tests/viewer/comparison/CompareRig.h"
#include "tests/support/EngineTest.h"

namespace {

using compare_test::AnimatedRig;
using compare_test::Frames;
using compare_test::HipsClip;
using compare_test::PressKey;
using quorrix::DeployTargetController;
using quorrix::DeployTargetId;
using quorrix::DeployTargetSettings;
using quorrix::VisualiationTool::AnimationInfo;
using quorrix::VisualiationTool::CharactersAnimationsController;
using quorrix::VisualiationTool::FollowTransform;
using quorrix::VisualiationTool::SkeletonOverlay;

constexpr const char* kState = CharactersAnimationsController::kStateName;

class CharactersAnimationsControllerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each take holds the input clip first and the reconstructed one second. Input clips move
        // the hips along x and reconstructed ones along z, all from (0, 1, 0), so a pose tells
        // which clip produced it.
        first = {HipsClip("input 1", 1.0f, {0, 1, 0}, {2, 1, 0}),
                 HipsClip("reconstructed 1", 1.0f, {0, 1, 0}, {0, 1, 2})};
        // The second take lasts 2 s instead of 1 s, so the same number of frames gives half the
        // normalized time.
        second = {HipsClip("input 2", 2.0f, {0, 1, 0}, {4, 1, 0}),
                  HipsClip("reconstructed 2", 2.0f, {0, 1, 0}, {0, 1, 4})};
        input = &AnimatedRig("Input", first.animationClipInput);
        reconstructed = &AnimatedRig("Reconstructed", first.animationClipReconstructed);
        // These placements are set before the controller's first frame. They are the ones a clip
        // change is expected to restore.
        input->transform().SetPosition({-1.0f, 0.0f, 0.0f});
        reconstructed->transform().SetPosition({1.0f, 0.0f, 0.0f});
        controller = engine::SceneObject::Create("Controller")->AddComponent<CharactersAnimationsController>();
        controller->animatorsInfoInput = {{input}};
        controller->animatorsInfoReconstructed = {{reconstructed}};
    }

    // Puts the controller in the scene's configured-clips mode with both takes, and starts it.
    void StartWithTwoTakes() {
        // The mode and the takes have to be in place before the frame below, in which the
        // controller starts.
        controller->settingLoadFromExternalFolder = false;
        controller->animationsInfo = {first, second};
        Frames(1);
    }

    // Gives the clip that the animator's first authored clip currently maps to: the replacement if
    // an override is installed, otherwise the authored clip itself. It tells nothing about time or
    // pause.
    static std::shared_ptr<engine::AnimationClip> Playing(engine::Animator& animator) {
        return animator.runtimeAnimatorController->Resolve(
            animator.runtimeAnimatorController->animationClips().front());
    }

    AnimationInfo first, second;
    engine::Animator* input = nullptr;
    engine::Animator* reconstructed = nullptr;
    CharactersAnimationsController* controller = nullptr;
};

TEST_F(CharactersAnimationsControllerTest, SettingAClipReplacesEveryClipResetsThePlacementAndPlaysFromTheStart) {
    StartWithTwoTakes();
    // About a third of the 1 s clip goes by, so the later check for time 0 can't succeed just
    // because playback had hardly begun.
    Frames(20);
    // The character is moved and turned by 1 radian, so that the reset of both position and
    // rotation can be seen.
    input->transform().SetPosition({5.0f, 0.0f, 5.0f});
    input->transform().SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    ASSERT_GT(input->GetCurrentNormalizedTime(0), 0.2f);

    // No frame is stepped between this call and the checks, so the clips, the state, the time and
    // the placement must all have changed by the time it returns.
    controller->SetClipOnAnimator(controller->animatorsInfoInput[0], second.animationClipInput);
    auto* overrides = dynamic_cast<engine::AnimatorOverrideController*>(input->runtimeAnimatorController.get());
    ASSERT_NE(overrides, nullptr);
    for (const auto& authored : overrides->animationClips())
        EXPECT_EQ(overrides->Resolve(authored), second.animationClipInput);
    EXPECT_EQ(input->GetCurrentStateName(0), kState);
    EXPECT_FLOAT_EQ(input->GetCurrentNormalizedTime(0), 0.0f);
    EXPECT_NEAR(glm::distance(input->transform().position(), glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::angle(input->transform().rotation()), 0.0f, 1e-5f);
    // A second replacement builds on the authored machine, not on the first override.
    controller->SetClipOnAnimator(controller->animatorsInfoInput[0], first.animationClipInput);
    overrides = dynamic_cast<engine::AnimatorOverrideController*>(input->runtimeAnimatorController.get());
    ASSERT_NE(overrides, nullptr);
    // The base of the override must not be an override itself. Otherwise each change of take would
    // add one more layer to resolve through.
    EXPECT_EQ(dynamic_cast<engine::AnimatorOverrideController*>(overrides->runtimeAnimatorController.get()), nullptr);
}

TEST_F(CharactersAnimationsControllerTest, ClipsLoopFromTheirStartOnceTheyReachTheEnd) {
    StartWithTwoTakes();
    float highest = 0.0f;
    bool restarted = false;
    // At 60 frames a second, 90 frames are 1.5 s, so the 1 s clip ends once and is about halfway
    // through again when the loop stops.
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        const float now = input->GetCurrentNormalizedTime(0);
        // Time only falls below its highest value so far when the clip has gone back to its start.
        if (now < highest) restarted = true;
        highest = std::max(highest, now);
    }
    EXPECT_TRUE(restarted);
    EXPECT_LT(input->GetCurrentNormalizedTime(0), 1.0f);
    // The end can be noticed up to one frame late. For a 1 s clip one frame is 1/60 of normalized
    // time, which is the overshoot allowed here.
    EXPECT_LE(highest, 1.0f + 1.0f / 60.0f);
}

TEST_F(CharactersAnimationsControllerTest, ArrowKeysStepThroughTheTakesAndWrapAround) {
    StartWithTwoTakes();
    ASSERT_EQ(controller->currentAnimIndex(), 0);
    struct Step {
        engine::KeyCode key;
        int take;
    };
    // With two takes, the second step right wraps from 1 to 0 and the first step left wraps from 0
    // to 1. The remaining two steps move without wrapping.
    for (const Step& step : {Step{engine::KeyCode::RightArrow, 1}, Step{engine::KeyCode::RightArrow, 0},
                             Step{engine::KeyCode::LeftArrow, 1}, Step{engine::KeyCode::LeftArrow, 0}}) {
        PressKey(step.key);
        EXPECT_EQ(controller->currentAnimIndex(), step.take);
        const AnimationInfo& take = step.take == 0 ? first : second;
        // Both characters must change together, or the comparison would show halves of different
        // takes.
        EXPECT_EQ(Playing(*input), take.animationClipInput);
        EXPECT_EQ(Playing(*reconstructed), take.animationClipReconstructed);
    }
}

TEST_F(CharactersAnimationsControllerTest, WithClipsFromOutsideTheArrowsOnlyResume) {
    // Takes are configured here too, but settingLoadFromExternalFolder keeps its default, so the
    // arrow key must leave them alone.
    controller->animationsInfo = {first, second};
    Frames(1);
    controller->SetPaused(true);
    PressKey(engine::KeyCode::RightArrow);
    EXPECT_FALSE(controller->animsPaused());
    EXPECT_EQ(controller->currentAnimIndex(), 0);
    EXPECT_EQ(Playing(*input), first.animationClipInput);
    // A null cast means that no override was ever installed: the rig still plays the clip it was
    // built with.
    EXPECT_EQ(dynamic_cast<engine::AnimatorOverrideController*>(input->runtimeAnimatorController.get()), nullptr);
}

TEST_F(CharactersAnimationsControllerTest, SpacePausesEveryCharacterAndTheNextStepResumes) {
    engine::SceneObject* legacy = engine::SceneObject::Create("Legacy");
    auto* animation = legacy->AddComponent<engine::Animation>();
    // The clip is registered under the controller's state name, the same key by which its speed is
    // read further down.
    animation->AddClip(HipsClip("legacy", 1.0f, {}, {1, 0, 0}), kState);
    StartWithTwoTakes();
    Frames(5);
    PressKey(engine::KeyCode::Space);
    ASSERT_TRUE(controller->animsPaused());
    // The older Animation component is paused through the speed of its state, 0 while paused and 1
    // after resuming.
    EXPECT_FLOAT_EQ(animation->GetState(kState)->speed, 0.0f);
    const float held = input->GetCurrentNormalizedTime(0);
    // The pose is compared as well as the time, so a bone that kept moving while the clock stood
    // still would be caught.
    const glm::vec3 pose = input->transform().Find("Hips")->localPosition();
    Frames(10);
    EXPECT_FLOAT_EQ(input->GetCurrentNormalizedTime(0), held);
    EXPECT_EQ(input->transform().Find("Hips")->localPosition(), pose);

    // The arrow both resumes and moves on to the second take. After three frames the time must be
    // above 0, which shows that the new clip is really running.
    PressKey(engine::KeyCode::RightArrow);
    EXPECT_FALSE(controller->animsPaused());
    EXPECT_FLOAT_EQ(animation->GetState(kState)->speed, 1.0f);
    Frames(3);
    EXPECT_GT(input->GetCurrentNormalizedTime(0), 0.0f);
}

TEST_F(CharactersAnimationsControllerTest, TheInvestorsBuildNeverShowsALabel) {
    struct Case {
        DeployTargetId target;
        bool labelsShown;
    };
    for (const Case& c : {Case{DeployTargetId::VisualizationToolStandaloneDesktopAppForTeam, true},
                          Case{DeployTargetId::VisualizationToolStandaloneDesktopAppForInvestors, false}}) {
        // Each pass gets its own target list, holding just the target it selects, and hands it to
        // the tool before the tool's first frame.
        auto targets = std::make_shared<DeployTargetController>();
        targets->currentDeployTargetId = c.target;
        targets->allDeployTargets.push_back(DeployTargetSettings{.deployTargetId = c.target});
        auto* tool = engine::SceneObject::Create("Tool")->AddComponent<CharactersAnimationsController>();
        tool->deployTargetController = targets;
        engine::SceneObject* labels[4];
        for (auto*& label : labels) {
            label = engine::SceneObject::Create("Label");
            label->AddComponent<FollowTransform>();
        }
        tool->labelBillboardInputWithRootMotion = labels[0];
        tool->labelBillboardReconstructedWithRootMotion = labels[1];
        tool->labelBillboardInputWithoutRootMotion = labels[2];
        tool->labelBillboardReconstructionWithoutRootMotion = labels[3];
        Frames(1);
        for (auto* label : labels) EXPECT_EQ(label->activeSelf(), c.labelsShown);
        // Asking for the character to be shown must not bring the label back in the investors'
        // build. For the team it simply stays visible.
        tool->ButtonClickhandlerToggleShowInputWithRootMotion(true);
        EXPECT_EQ(labels[0]->activeSelf(), c.labelsShown);
        // The reconstruction's label also gets a different offset for each target: 1.29 upwards
        // for investors, none for the team.
        const glm::vec3 offset = labels[1]->GetComponent<FollowTransform>()->additionalOffset;
        EXPECT_EQ(offset, c.labelsShown ? glm::vec3(0.0f) : glm::vec3(0.0f, 1.29f, 0.0f));
        // The tool is destroyed and a frame stepped before the next pass creates another tool with
        // the other target.
        engine::SceneObject::Destroy(tool->sceneObject());
        Frames(1);
    }
}

TEST_F(CharactersAnimationsControllerTest, TheShowSwitchesHideTheirCharacterAndLabel) {
    auto& body = engine::PrimitiveObject::Create(engine::PrimitiveType::Cube, "Body", glm::vec4(1.0f));
    // Only this renderer and its label are assigned. The character is hidden by disabling its
    // renderer, while the label's whole object is deactivated.
    controller->rendererReconstructionWithoutRootMotion = body.GetComponent<engine::MeshRenderer>();
    engine::SceneObject* label = engine::SceneObject::Create("Label");
    controller->labelBillboardReconstructionWithoutRootMotion = label;
    Frames(1);
    ASSERT_TRUE(body.GetComponent<engine::MeshRenderer>()->enabled());
    controller->ButtonClickhandlerToggleShowReconstructionWithoutRootMotion(false);
    EXPECT_FALSE(body.GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(label->activeSelf());
    controller->ButtonClickhandlerToggleShowReconstructionWithoutRootMotion(true);
    EXPECT_TRUE(body.GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(label->activeSelf());
}

TEST_F(CharactersAnimationsControllerTest, TheSkeletonSwitchStartsAtItsSettingAndTurnsEveryOverlay) {
    auto* toggle = engine::SceneObject::Create("Skeletons")->AddComponent<engine::Toggle>();
    // The toggle and both overlays are there before the first frame, in which the controller
    // copies its setting to the toggle.
    controller->toggleDrawSkeletonTransforms = toggle;
    SkeletonOverlay* overlays[] = {input->sceneObject().AddComponent<SkeletonOverlay>(),
                                   reconstructed->sceneObject().AddComponent<SkeletonOverlay>()};
    Frames(1);
    EXPECT_TRUE(toggle->isOn()) << "the switch shows the setting";
    // The toggle starts on, so going to off first makes both passes real changes. No frame is
    // stepped, so the setting and the overlays have to follow within SetIsOn.
    for (bool on : {false, true}) {
        toggle->SetIsOn(on);
        EXPECT_EQ(controller->settingDrawSkeletonTransforms, on);
        for (SkeletonOverlay* overlay : overlays) EXPECT_EQ(overlay->drawBones, on);
    }
}

TEST_F(CharactersAnimationsControllerTest, NewFilesStartAtTheirFirstTake) {
    StartWithTwoTakes();
    // Moving to index 1 first makes the return to 0 visible. The new list is in reverse order, so
    // index 0 now stands for the second take.
    PressKey(engine::KeyCode::RightArrow);
    controller->ReInitOnAnimationFilesChanged({second, first});
    EXPECT_EQ(controller->currentAnimIndex(), 0);
    EXPECT_EQ(Playing(*input), second.animationClipInput);
}

TEST_F(CharactersAnimationsControllerTest, ARebindDueLateInTheFramePutsEveryCharacterBackInItsBindPose) {
    StartWithTwoTakes();
    EXPECT_EQ(CharactersAnimationsController::instance(), controller);
    Frames(30);
    // After half of the 1 s clip the hips are near x = 1, well away from the bind pose, so a
    // rebind that did nothing would be noticed.
    ASSERT_GT(input->transform().Find("Hips")->localPosition().x, 0.5f);
    controller->ForceAnimsToPlay();
    // The call above only requests the rebind. This single frame, run by hand at 1/60 s, is the
    // one that has to carry it out.
    engine::Input::BeginFrame(1.0f / 60.0f);
    engine::FrameLoop::RunFrame(1.0f / 60.0f);
    for (engine::Animator* animator : {input, reconstructed}) {
        EXPECT_EQ(animator->transform().Find("Hips")->localPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
        // A time of exactly 0 means the rebind came after the animators had advanced in this
        // frame. Had it come before, the time would stand at about 0.017 and the hips would have
        // left their start.
        EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 0.0f);
    }
}

}  // namespace
