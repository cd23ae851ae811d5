/*
 * Plays generated takes on a scene with a floor, a playback rig and three characters, and checks
 * what reaches the characters. A take goes from the reader to the player, which poses the playback
 * skeleton and from it the characters; SampleFromValues feeds the player a pose vector directly
 * and needs no reader. The take's root turns one degree per frame, so the angle of the playback
 * hips tells which frame is shown. Build comes first in a test, and tests that sample vectors call
 * SetupModels before they do so.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "motion/ai/AIOutputTake.h"
#include "motion/ai/AIPlaybackRig.h"
#include "motion/ai/ReaderInitializer.h"
#include "motion/retarget/CharacterGenerator.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"

namespace {

using quorrix::AIPlayer;
using quorrix::RigType;
using testing_support::StepFrames;

// A take of `frames` frames whose root joint turns about y by the frame number in degrees and whose root
// travels 0.1 along x per frame.
quorrix::AIOutputTake Turning(int frames) {
    quorrix::AIOutputTake take;
    // The order matters: index 0 gets the three-number translations below and index 1 the
    // four-number rotations, written w first.
    take.keys = {{"root_t", {}}, {"root_r", {}}};
    for (int f = 0; f < frames; ++f) {
        const glm::quat q = glm::angleAxis(glm::radians(static_cast<float>(f)), glm::vec3(0.0f, 1.0f, 0.0f));
        take.keys[0].frames.push_back({0.1f * static_cast<float>(f), 0.2f, 0.0f});
        take.keys[1].frames.push_back({q.w, q.x, q.y, q.z});
    }
    return take;
}

std::shared_ptr<const quorrix::TextAsset> Text(std::string text) {
    return std::make_shared<const quorrix::TextAsset>(quorrix::TextAsset{"turning", std::move(text)});
}

class AIPlayerTest : public testing_support::EngineTest {
protected:
    void Build(RigType type, float frameRate, bool useRootMotion = false, int frames = 10, bool chunks = false) {
        engine::SceneObject* floor = engine::SceneObject::Create("Floor");
        // The box is one unit high and centred half a unit down, so its top lies at y = 0.
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->size = {100.0f, 1.0f, 100.0f};
        engine::SceneObject* scene = engine::SceneObject::Create("OnPrem");
        quorrix::AIPlaybackRig::Settings settings;
        settings.type = type;
        settings.frameRate = frameRate;
        settings.useRootMotion = useRootMotion;
        settings.isOnPrem = chunks;
        const quorrix::AIOutputTake take = Turning(frames);
        rig = testing_support::Expected(quorrix::AIPlaybackRig::Build(
            scene->transform(), Text(chunks ? take.ToChunkStream() : take.ToText()), settings));
        for (const char* name : {"Ada", "Bram", "Cleo"}) {
            engine::SceneObject* character = quorrix::CharacterGenerator::Build({name, 1.6f}, &scene->transform());
            auto* model = character->AddComponent<quorrix::AIModel>();
            model->SetupAuto();
            // The fixture and the player hold the same models in the same order, so an index into
            // one is valid for the other.
            characters.push_back(model);
            rig.player->aiModels.push_back(model);
        }
        StepFrames(1);  // start steps: the pose handlers
    }
    // The playback skeleton's root turn: the take frame it shows.
    float ShownFrame() const {
        const engine::Transform& hips = *rig.player->PlaybackSkeleton()->Hips();
        return glm::degrees(glm::angle(hips.localRotation()));
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& line : logLines) n += line.find(text) != std::string::npos;
        return n;
    }

    quorrix::AIPlaybackRig rig;
    std::vector<quorrix::AIModel*> characters;
};

TEST_F(AIPlayerTest, InstanceIsTheScenesPlayerAndThrowsWithoutOne) {
    // Caught by hand because the test also checks the message, which EXPECT_THROW would not do.
    try {
        (void)AIPlayer::Instance();
        FAIL() << "no player yet";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "AI Player could not be found. Remember to place it on the scene you are using.");
    }
    Build(RigType::Gen3, 30.0f);
    EXPECT_EQ(&AIPlayer::Instance(), rig.player);
}

// A rig type and how many frames of a 30-per-second take should pass in one rendered frame of 1/60
// s.
struct Rate {
    RigType type;
    double takeFramesPerRenderedFrame;
};

class SteppingRates : public AIPlayerTest, public ::testing::WithParamInterface<Rate> {};

TEST_P(SteppingRates, FramesFollowTheElapsedGameTime) {
    // The take has 200 frames, so even the faster type, at about 48 frames in 24 rendered ones,
    // does not get to the end and loop.
    Build(GetParam().type, 30.0f, false, 200);
    rig.player->Startup();
    // The first frames are left out of the measurement, so the time playback needs to start does
    // not count.
    StepFrames(4);
    const float from = ShownFrame();
    StepFrames(20);
    // Gen3 runs at 30 * 4 = 120 take frames a second, which is 40 in 20 rendered frames; Gen3x1
    // runs at 30, which is 10. The tolerance of about one frame is there because only whole take
    // frames are shown.
    EXPECT_NEAR(ShownFrame() - from, 20.0 * GetParam().takeFramesPerRenderedFrame, 1.01);
}

// Gen3 takes play at four times the frame rate.
INSTANTIATE_TEST_SUITE_P(At60FramesASecond, SteppingRates,
                         ::testing::Values(Rate{RigType::Gen3, 2.0}, Rate{RigType::Gen3x1, 0.5}));

TEST_F(AIPlayerTest, AfterTheLastFrameItPausesReturnsTheCharactersAndStartsOver) {
    // At 10 frames a second one pass takes 0.9 s to frame 9, then 0.1 s for that frame and 1 s of
    // loop delay. The loop below covers 70 * 0.05 = 3.5 s, which is enough for one restart but not
    // for a second one at about 4 s.
    Build(RigType::Gen3x1, 10.0f, true, 10);
    rig.player->SetupModels();
    const glm::vec3 home = characters[0]->pivot->localPosition();
    rig.player->Startup();
    std::vector<float> shown;
    bool movedAway = false;
    int restarts = 0;
    for (int frame = 0; frame < 70; ++frame) {
        StepFrames(1, 0.05);
        // Rounded because the angle comes back from a quaternion and is rarely a whole number; the
        // comparisons with 0 and 9 need exact values.
        shown.push_back(std::round(ShownFrame()));
        movedAway |= glm::length(characters[0]->pivot->localPosition() - home) > 0.1f;
        // Frame 9 followed directly by frame 0 marks the restart. At that moment the character
        // must already be back at its default position, or the root motion would add up from loop
        // to loop.
        if (shown.size() > 1 && shown.back() == 0.0f && shown[shown.size() - 2] == 9.0f) {
            EXPECT_LT(glm::length(characters[0]->pivot->localPosition() - characters[0]->defaultPosition), 1e-4f);
            ++restarts;
        }
    }
    EXPECT_TRUE(movedAway);
    EXPECT_EQ(restarts, 1);
    // Frame 9 stays for its frame delay and the one-second loop delay: about 22 frames of 0.05 s.
    int held = 0, longestHold = 0;
    // Finds the longest unbroken run of frame 9; any other frame sets the count back to zero.
    for (float f : shown) {
        held = f == 9.0f ? held + 1 : 0;
        longestHold = std::max(longestHold, held);
    }
    EXPECT_NEAR(longestHold, 22, 2);
}

TEST_F(AIPlayerTest, ChangeModelWrapsAroundTheCharacters) {
    Build(RigType::Gen3, 30.0f);
    // All cases start at index 0 of three characters. A step can be larger than the list and
    // negative: -7 has to give 2, while the plain C++ remainder would be -1.
    const struct {
        int way, selected;
    } cases[] = {{-1, 2}, {4, 1}, {3, 0}, {-7, 2}};
    for (const auto& c : cases) {
        rig.player->SetModelActive(0);
        rig.player->ChangeModel(c.way);
        EXPECT_EQ(rig.player->selectedIndex(), c.selected) << c.way;
        // The selected character is the only active one afterwards, whatever was active before.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(characters[static_cast<std::size_t>(i)]->sceneObject().activeSelf(), i == c.selected);
    }
}

std::vector<float> PoseVector(glm::vec3 root) {
    // The vector holds the root position in its first three numbers and then one group of four per
    // joint, w first. All zeros except w = 1 is a joint without rotation.
    std::vector<float> values(AIPlayer::kPoseVectorSize, 0.0f);
    values[0] = root.x;
    values[1] = root.y;
    values[2] = root.z;
    for (std::size_t j = 3; j < values.size(); j += 4) values[j] = 1.0f;  // every joint at rest
    return values;
}

TEST_F(AIPlayerTest, TheFirstPoseVectorIsTheStartAndTheNextMovesByTheDifference) {
    Build(RigType::Gen3, 30.0f);
    rig.player->SetupModels();
    rig.player->ResetModelValues();
    const float tHip = rig.tPoseSkeleton30->hipJoint->localPosition().y;
    const glm::vec3 home = characters[1]->pivot->localPosition();
    // The start is at the T-pose hip height, so only the horizontal movement is at work in this
    // test.
    const glm::vec3 start(0.0f, tHip, 0.0f);
    rig.player->SampleFromValues(PoseVector(start));
    // Compared exactly, because the first vector is only remembered as the start and must not move
    // the pivot at all.
    EXPECT_EQ(characters[1]->pivot->localPosition(), home);

    rig.player->SampleFromValues(PoseVector(start + glm::vec3(0.4f, 0.0f, 0.3f)));
    const glm::vec3 s = characters[1]->transform().lossyScale();
    const glm::vec3 moved = characters[1]->pivot->localPosition();
    // The difference along x is multiplied by the character's x scale and by 0.5, while z is
    // applied unchanged. At a scale of 1 the character moves 0.2 for 0.4 along x, and 0.3 for 0.3
    // along z.
    EXPECT_NEAR(moved.x, 0.4f * s.x * 0.5f, 1e-5f);
    EXPECT_NEAR(moved.z, 0.3f, 1e-5f);

    // A reset makes the next vector a new start.
    rig.player->ResetModelValues();
    // The root is now 2 units off the old start. Without the reset the pivot would jump; with it
    // the pivot stays where the last vector left it, as the reset does not take it home.
    rig.player->SampleFromValues(PoseVector(start + glm::vec3(2.0f, 0.0f, 0.0f)));
    EXPECT_EQ(characters[1]->pivot->localPosition(), moved);
}

TEST_F(AIPlayerTest, ACrouchBelowTheTPoseHipsLowersEveryPivotByTheShareOfItsFloorDistance) {
    Build(RigType::Gen3, 30.0f);
    rig.player->SetupModels();
    const float tHip = rig.tPoseSkeleton30->hipJoint->localPosition().y;
    rig.player->SampleFromValues(PoseVector({0.0f, tHip, 0.0f}));
    rig.player->SampleFromValues(PoseVector({0.2f, tHip * 0.5f, 0.1f}));

    // Read after the crouch was sampled, so `a` is the lowered hip height and `b` the height at
    // rest. With 0.5 and 1.0, k is 0.5, and a character with a floorDistance of 0.9 must sink by
    // 0.45.
    const float a = rig.playbackSkeleton30->GetComponent<quorrix::AIModel>()->hipJoint->position().y;
    const float b = rig.tPoseSkeleton30->hipJoint->position().y;
    const float k = std::abs(a - b) / b;  // the floor is at 0
    // Without this check a playback skeleton that never moved would give k = 0, and unmoved pivots
    // would pass the comparison below.
    ASSERT_GT(k, 0.0f);
    for (quorrix::AIModel* model : characters) {
        ASSERT_GT(model->floorDistance, 0.5f);
        EXPECT_NEAR(model->pivot->localPosition().y, -k * model->floorDistance, 1e-4f) << model->sceneObject().name();
        EXPECT_NEAR(model->pivot->localPosition().z, 0.1f, 1e-5f);
    }
}

TEST_F(AIPlayerTest, APoseVectorOfAnotherLengthIsIgnored) {
    Build(RigType::Gen3, 30.0f);
    rig.player->SetupModels();
    const glm::quat rest = rig.playbackSkeleton30->Hips()->localRotation();
    std::vector<float> values = PoseVector(glm::vec3(0.0f));
    values[3] = 0.0f;
    values[5] = 1.0f;  // the root joint half a turn about y
    // One number too many. The whole vector must be dropped, not just its tail, so the half turn
    // written above must not show.
    values.push_back(0.0f);
    rig.player->SampleFromValues(values);
    EXPECT_EQ(rig.playbackSkeleton30->Hips()->localRotation(), rest);
    // Cuts off the extra number. The same values now take effect, which shows that the length
    // alone caused the refusal.
    values.resize(AIPlayer::kPoseVectorSize);
    rig.player->SampleFromValues(values);
    EXPECT_NEAR(glm::degrees(glm::angle(rig.playbackSkeleton30->Hips()->localRotation())), 180.0f, 1e-3f);
}

TEST_F(AIPlayerTest, AnObjectWithoutHipsIsNotAssignedAndTheDrivenCharactersStay) {
    Build(RigType::Gen3, 30.0f);
    engine::SceneObject* box = engine::SceneObject::Create("Crate");
    engine::SceneObject::Create("Lid", &box->transform());
    rig.player->AssignModel(box);
    // The failure is logged under the name of the object that was passed in, and once only,
    // although it has a child that was searched in vain as well.
    EXPECT_EQ(Count("Setup failed at Crate"), 1);
    EXPECT_FALSE(rig.player->UseAssignedModel());
    EXPECT_EQ(rig.player->ActiveModels().size(), 3u);
}

TEST_F(AIPlayerTest, AnAssignedCharacterIsTheOneDrivenAndStopsARunningTake) {
    Build(RigType::Gen3, 30.0f, false, 200);
    rig.player->Startup();
    StepFrames(3);
    ASSERT_TRUE(rig.player->IsStepping());
    engine::SceneObject* first = quorrix::CharacterGenerator::Build({"Dario", 1.7f});
    rig.player->AssignModel(first);
    // The first assignment leaves the take running. Only replacing a character that was assigned
    // before stops it, as the second call shows.
    EXPECT_TRUE(rig.player->IsStepping());  // nothing was assigned before
    engine::SceneObject* second = quorrix::CharacterGenerator::Build({"Edda", 1.5f});
    rig.player->AssignModel(second);
    EXPECT_FALSE(rig.player->IsStepping());
    ASSERT_EQ(rig.player->ActiveModels().size(), 1u);
    // The new character takes the place of the first one and of the three scene characters in the
    // list of driven models.
    EXPECT_EQ(&rig.player->ActiveModels()[0]->sceneObject(), second);
    EXPECT_EQ(second->transform().parent(), rig.focusPivot);
    EXPECT_EQ(second->transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(AIPlayerTest, StoppingTheReaderEndsTheRunningTake) {
    Build(RigType::Gen3, 30.0f, false, 200);
    rig.player->Startup();
    StepFrames(3);
    ASSERT_TRUE(rig.player->IsStepping());
    rig.reader->Stop();
    // The player is not told to stop here; it has two frames to end its stepping after the
    // reader's data is gone.
    StepFrames(2);
    EXPECT_FALSE(rig.player->IsStepping());
}

TEST_F(AIPlayerTest, TheReaderInitializerStartsTheTakeWhenItsSceneRuns) {
    Build(RigType::Gen3, 30.0f, false, 200);
    engine::SceneObject::Create("Initializer")->AddComponent<quorrix::ReaderInitializer>();
    // Nothing in this test calls Startup. The component must start the take on its own, and six
    // frames leave room for its start step before more than two take frames have been shown.
    StepFrames(6);
    EXPECT_TRUE(rig.player->IsStepping());
    EXPECT_GT(ShownFrame(), 2.0f);
    EXPECT_EQ(rig.player->selectedIndex(), 0);
    EXPECT_TRUE(characters[0]->sceneObject().activeSelf());
    EXPECT_FALSE(characters[1]->sceneObject().activeSelf());
}

TEST_F(AIPlayerTest, AChunkStreamPosesTheCharactersOneChunkPerFrameWithoutStepping) {
    Build(RigType::Gen3, 30.0f, false, 4, true);
    rig.player->SetupModels();
    engine::Transform& hips = *characters[0]->hipJoint;
    rig.player->Startup();
    std::vector<float> shown;
    std::vector<glm::quat> characterHips;
    for (int frame = 0; frame < 8; ++frame) {
        // Read before the step, so the first entry is the pose that Startup itself applied. Four
        // chunks in eight frames then give the sequence twice, without a delay at the end.
        shown.push_back(std::round(ShownFrame()));
        characterHips.push_back(hips.localRotation());
        StepFrames(1);
    }
    EXPECT_EQ(shown, std::vector<float>({0, 1, 2, 3, 0, 1, 2, 3}));
    EXPECT_FALSE(rig.player->IsStepping());
    EXPECT_NE(characterHips[0], characterHips[1]);  // each chunk's pose reaches the character
    // Entry 4 shows the first chunk again. The absolute value is needed because q and -q are the
    // same rotation.
    EXPECT_NEAR(std::abs(glm::dot(characterHips[0], characterHips[4])), 1.0f, 1e-6f);
}

TEST_F(AIPlayerTest, HidingTheSetupStopsTheReaderAndHidesTheCharacters) {
    Build(RigType::Gen3, 30.0f, false, 200);
    rig.player->Startup();
    StepFrames(2);
    rig.player->SetActive(false);
    // The key can no longer be looked up, which is how a stopped reader shows from outside.
    EXPECT_EQ(rig.reader->GetBoneInfo("root_r"), nullptr);
    for (quorrix::AIModel* model : characters) EXPECT_FALSE(model->sceneObject().activeSelf());
}

}  // namespace
