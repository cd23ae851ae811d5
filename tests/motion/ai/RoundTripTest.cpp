/*
 * A motion capture clip is sampled to text, played back from that text and retargeted to a
 * catalogue character, whose limbs are then compared with the clip itself. One source skeleton,
 * posed straight from the clip, is the reference for three meters: the driven character, a
 * character left standing and the playback skeleton. In each measured frame the engine steps
 * first, the shown take frame is worked out from the playback pose, the source is posed at that
 * time, and then all three meters take their reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/import/AssetLoader.h"
#include "engine/scene/SceneObject.h"
#include "motion/ai/AIOutputTake.h"
#include "motion/retarget/RuntimeRigImporter.h"
#include "motion/ai/AIPlaybackRig.h"
#include "motion/retarget/CharacterCatalogue.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/SkeletonDescription.h"
#include "motion/retarget/ModelsInfo.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"
#include "tests/support/Fidelity.h"

namespace {

using testing_support::StepFrames;

// 240 frames at 30 frames a second cover 8 seconds of the clip.
constexpr float kTakeRate = 30.0f;
constexpr int kTakeFrames = 240;

// The catalogue characters' joints, named after the human bones.
testing_support::BodyMap CatalogueBodyMap() {
    // Both sides share the joint suffixes, so "Left" gives "LeftUpperArm", "LeftLowerArm" and so
    // on.
    auto side = [](const std::string& s) {
        return testing_support::LimbNames{s + "UpperArm", s + "LowerArm", s + "Hand", s + "UpperLeg",
                                          s + "LowerLeg", s + "Foot",     s + "Toes"};
    };
    return {"Hips", "UpperChest", "Neck", "Head", side("Left"), side("Right")};
}

// The take frame the playback skeleton shows: the one whose rotations all its bound bones hold.
int ShownFrame(const quorrix::AISkeleton& skeleton, int frameCount) {
    // Each frame is scored by summing, over the enabled bones, the absolute dot product of the
    // stored and the shown rotation. A perfect match adds 1 per bone, so ten matching bones score
    // 10. The absolute value is needed because q and -q are the same rotation. Every enabled bone
    // must hold at least frameCount values.
    int best = 0;
    // Scores are never negative, so starting at -1 lets frame 0 win the first comparison. Later
    // frames must score strictly higher, so a tie keeps the earliest.
    float closest = -1.0f;
    for (int i = 0; i < frameCount; ++i) {
        float match = 0.0f;
        for (const auto& bone : skeleton.Bones())
            if (bone.enabled)
                match += std::abs(glm::dot(glm::normalize(bone.boneInfo->values()[static_cast<std::size_t>(i)].quaternion),
                                           bone.boneTransform->localRotation()));
        if (match > closest) {
            closest = match;
            best = i;
        }
    }
    return best;
}

class RoundTripTest : public testing_support::EngineTest {};

TEST_F(RoundTripTest, AClipSampledToTextAndPlayedMovesACatalogueCharacterAsTheClipMoves) {
    const std::string clipFile = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/01_01_cmu.fbx";
    engine::AssetLoader loader;
    const engine::ModelImporterOptions options = quorrix::RuntimeRigImporter::SkeletonImportOptions();
    engine::SceneObject* scan = testing_support::Expected(loader.LoadFromFile(clipFile, "", &options));
    const auto* animation = scan->GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    const engine::AnimationClip& clip = *animation->states().front()->clip();

    engine::SceneObject* characters = engine::SceneObject::Create("Characters");
    auto items = testing_support::Expected(
        quorrix::CharacterCatalogue::Build(characters->transform(), quorrix::CharacterCatalogue::DefaultFile()));
    const auto& entry = items.at(quorrix::ModelsInfo::kDefaultGen3Model);
    ASSERT_GE(entry.modelAnimators.size(), 1u);
    engine::SceneObject& character = entry.modelAnimators.front()->sceneObject();
    engine::SceneObject& standing = items.front().modelAnimators.front()->sceneObject();  // never driven

    // The clip is measured on the generic skeleton the playback skeletons stand on, at its rest.
    const auto description = testing_support::Expected(
        quorrix::SkeletonDescription::Load(quorrix::SkeletonDescription::FileFor(quorrix::RigType::Gen3)));
    engine::SceneObject* source = testing_support::Expected(quorrix::HumanoidRigBuilder::Build("Source", description));
    // The same map serves the source skeleton and the playback skeleton, so both must carry the
    // scan's joint names.
    const testing_support::BodyMap& scanMap = *testing_support::KnownBodyMap(clipFile);
    auto meter = testing_support::Expected(
        testing_support::FidelityMeter::Create(source->transform(), scanMap, character.transform(), CatalogueBodyMap()));
    // The control measures the moving source against a character that stands still. Its error
    // shows how much the clip moves, which gives the last check its yardstick.
    auto control = testing_support::Expected(
        testing_support::FidelityMeter::Create(source->transform(), scanMap, standing.transform(), CatalogueBodyMap()));

    const quorrix::AIOutputTake take = testing_support::Expected(quorrix::AIOutputTake::SampleGen3(
        clip, scan->transform(), quorrix::HumanoidRigData::Gen3Skeleton(), kTakeRate, kTakeFrames));
    auto text = std::make_shared<const quorrix::TextAsset>(quorrix::TextAsset{"01_01", take.ToText()});

    engine::SceneObject* scene = engine::SceneObject::Create("OnPrem");
    quorrix::AIPlaybackRig rig =
        testing_support::Expected(quorrix::AIPlaybackRig::Build(scene->transform(), text, {}));
    auto played = testing_support::Expected(
        testing_support::FidelityMeter::Create(source->transform(), scanMap, *rig.playbackSkeleton30->Root(), scanMap));
    character.SetActive(true);
    // The model is assigned and taken into use before Startup, with one engine frame in between.
    rig.player->AssignModel(&character);
    ASSERT_TRUE(rig.player->UseAssignedModel());
    StepFrames(1);
    rig.player->Startup();

    int measured = 0;
    // Frames in which the player is not stepping are skipped and not counted. The limit of 400
    // ends the loop if playback stalls, and the count check after it then fails instead of judging
    // too few readings.
    for (int frame = 0; frame < 400 && measured < 100; ++frame) {
        StepFrames(1);
        if (!rig.player->IsStepping()) continue;
        const int shown = ShownFrame(*rig.playbackSkeleton30, kTakeFrames);
        // The source is posed at the time of the frame being shown, not at the engine's time:
        // frame 45 means 45 / 30 = 1.5 seconds. Otherwise any playback delay would count as a pose
        // error.
        clip.SampleAnimation(source->transform(), static_cast<float>(shown) / kTakeRate);
        meter.AddFrame();
        control.AddFrame();
        played.AddFrame();
        ++measured;
    }
    ASSERT_EQ(measured, 100);
    const testing_support::FidelityReport report = meter.Report();
    std::fprintf(stderr, "%s\n", report.Summary().c_str());
    // A segment that was not measured would leave the averages looking good, so the full count is
    // required before they are judged.
    EXPECT_EQ(report.segmentsMeasured, static_cast<int>(testing_support::FidelityMeter::kSegmentCount));
    // The text carries the clip to the playback skeleton unchanged.
    const testing_support::FidelityReport skeleton = played.Report();
    EXPECT_LT(skeleton.meanDegrees, 0.05);
    EXPECT_LT(skeleton.worstDegrees, 0.1f);
    // The character gets it through two humanoid poses: the hands follow the wrists, and only the spine, whose
    // joints part otherwise along the character's back, turns by a degree or two.
    EXPECT_LT(report.meanDegrees, 0.15);
    EXPECT_LT(report.worstDegrees, 2.5f);
    // Without this a clip that hardly moves would pass the limits above. With a mean error of 0.14
    // degrees, the standing character must be off by more than 0.28.
    EXPECT_GT(control.Report().meanDegrees, 2.0 * report.meanDegrees);  // the clip does move away from rest
}

}  // namespace
