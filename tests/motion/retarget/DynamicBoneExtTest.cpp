/*
 * Checks the spring bones of DynamicBoneExt on a straight four-bone chain. A test builds a Chain,
 * changes the springs' settings, and steps one frame, after which the particles exist. From then
 * on the simulation moves only in frames for which SetToUpdate was called, which Run and RunFrames
 * do before each step. Results are read as world positions of the bones or as particles, and
 * compared with a rest pose, with a reference run, or with limits on length and distance. TurnOver
 * gives gravity something to pull on, because a chain in its rest pose does not sag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneObject.h"
#include "motion/retarget/DynamicBoneCollider.h"
#include "motion/retarget/DynamicBoneExt.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::DynamicBoneCollider;
using quorrix::DynamicBoneExt;
using testing_support::StepFrames;

// With four bones this puts the tip at x = 0.75, which is also the greatest distance a bone can
// have from the root while the lengths hold.
constexpr float kBoneLength = 0.25f;
constexpr int kBones = 4;

// A character at the origin with a chain of bones reaching out along +x from a root one metre up.
struct Chain {
    explicit Chain(const std::string& name = "Character") {
        character = engine::SceneObject::Create(name);
        engine::Transform* parent = &character->transform();
        for (int i = 0; i < kBones; ++i) {
            auto* bone = engine::SceneObject::Create("Bone" + std::to_string(i), parent);
            // Positions are local, so the offsets add up along the parents: bone i stands at (0.25
            // i, 1, 0).
            bone->transform().SetLocalPosition(i == 0 ? glm::vec3(0.0f, 1.0f, 0.0f)
                                                      : glm::vec3(kBoneLength, 0.0f, 0.0f));
            bones.push_back(&bone->transform());
            parent = &bone->transform();
        }
        // Added once the bones exist and given its root before a frame is stepped. Tests change
        // further settings in that same gap, ahead of the step that builds the particles.
        springs = character->AddComponent<DynamicBoneExt>();
        springs->m_Root = bones.front();
    }

    std::vector<glm::vec3> Positions() const {
        std::vector<glm::vec3> positions;
        for (const auto* bone : bones) positions.push_back(bone->position());
        return positions;
    }

    // Frames with one step requested in each.
    void Run(int frames, double seconds = 1.0 / 60.0) {
        RunFrames(std::vector<double>(static_cast<std::size_t>(frames), seconds));
    }
    void RunFrames(const std::vector<double>& frames) {
        for (double seconds : frames) {
            // A request is used up by the frame that serves it, so it is renewed before each step.
            // Made once before the loop, it would simulate the first frame alone.
            springs->SetToUpdate();
            StepFrames(1, seconds);
        }
    }

    engine::SceneObject* character = nullptr;
    std::vector<engine::Transform*> bones;
    DynamicBoneExt* springs = nullptr;
};

float LargestChange(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    float largest = 0.0f;
    // std::max keeps its first argument when the second is NaN, so a broken position does not show
    // here; AllFinite exists to catch that. `b` must have at least as many entries as `a`.
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, glm::distance(a[i], b[i]));
    return largest;
}

bool AllFinite(const std::vector<glm::vec3>& positions) {
    return std::all_of(positions.begin(), positions.end(), [](const glm::vec3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
}

void ExpectLengthsKept(const Chain& chain) {
    const auto positions = chain.Positions();
    // Starts at 1 because the root has no bone before it to measure from.
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_NEAR(glm::distance(positions[i - 1], positions[i]), kBoneLength, 1e-4f) << "bone " << i;
}

// Turned half a turn about the chain, the character's rest pose points the chain's gravity upwards, so the
// whole of gravity pulls the chain away from its rest pose. Re-enabled, the springs start from the turned
// bones instead of swinging over from where the chain was.
void TurnOver(Chain& chain) {
    // Half a turn about x takes (x, y, z) to (x, -y, -z): the chain still points along +x, but its
    // root moves from height 1 to height -1.
    chain.character->transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0)));
    chain.springs->SetEnabled(false);
    chain.springs->SetEnabled(true);
}

class DynamicBoneExtTest : public testing_support::EngineTest {};

TEST_F(DynamicBoneExtTest, BuildsOneParticlePerBoneRootFirst) {
    Chain chain;
    StepFrames(1);
    const auto& particles = chain.springs->Particles();
    ASSERT_EQ(particles.size(), static_cast<std::size_t>(kBones));
    for (int i = 0; i < kBones; ++i) {
        EXPECT_EQ(particles[static_cast<std::size_t>(i)].m_Transform.get(), chain.bones[static_cast<std::size_t>(i)]);
        // Gives -1 for the root, meaning no parent. With parents ahead of their children, one pass
        // from front to back meets each parent first.
        EXPECT_EQ(particles[static_cast<std::size_t>(i)].m_ParentIndex, i - 1);
        // This length is summed from the root, not the bone's own: 0, 0.25, 0.5 and 0.75.
        EXPECT_NEAR(particles[static_cast<std::size_t>(i)].m_BoneLength, kBoneLength * static_cast<float>(i), 1e-5f);
    }
}

// `endPosition` is read only when `endParticle` is true, so a case without an end particle can
// leave it at zero.
struct EndParticleCase {
    float endLength;
    glm::vec3 endOffset;
    bool endParticle;
    glm::vec3 endPosition;
};

class EndParticleTest : public DynamicBoneExtTest, public ::testing::WithParamInterface<EndParticleCase> {};

TEST_P(EndParticleTest, LeafGetsAnEndParticleOnlyWhenAskedFor) {
    Chain chain;
    chain.springs->m_EndLength = GetParam().endLength;
    chain.springs->m_EndOffset = GetParam().endOffset;
    StepFrames(1);
    const auto& particles = chain.springs->Particles();
    ASSERT_EQ(particles.size(), static_cast<std::size_t>(kBones + (GetParam().endParticle ? 1 : 0)));
    if (!GetParam().endParticle) return;
    // No bone stands behind the end particle, so its transform is null, and code that walks the
    // particles has to check for that.
    EXPECT_EQ(particles.back().m_Transform.get(), nullptr);
    EXPECT_EQ(particles.back().m_ParentIndex, kBones - 1);
    EXPECT_NEAR(glm::distance(particles.back().m_Position, GetParam().endPosition), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Leaves, EndParticleTest,
                         ::testing::Values(EndParticleCase{0.0f, glm::vec3(0.0f), false, {}},
                                           // half the last bone again, along the bone
                                           EndParticleCase{0.5f, glm::vec3(0.0f), true, {0.875f, 1.0f, 0.0f}},
                                           EndParticleCase{
                                               0.0f, glm::vec3(0.0f, -0.1f, 0.0f), true, {0.75f, 0.9f, 0.0f}}));

TEST_F(DynamicBoneExtTest, ExcludedBonesLeaveTheChain) {
    Chain chain;
    // Bone 2 takes bone 3, its child, out with it, so two of the four particles remain.
    chain.springs->m_Exclusions = {chain.bones[2]};
    StepFrames(1);
    EXPECT_EQ(chain.springs->Particles().size(), 2u);
}

TEST_F(DynamicBoneExtTest, WithoutARequestTheBonesKeepWhatTheyAreGiven) {
    Chain chain;
    chain.springs->m_Gravity = glm::vec3(0.0f, -0.01f, 0.0f);
    StepFrames(1);
    TurnOver(chain);
    const glm::quat animated = glm::angleAxis(0.3f, glm::vec3(0, 0, 1));
    // Plays the part of an animation that poses a bone. Without a request the springs must leave
    // it alone, which is why the comparisons below are exact and have no tolerance.
    chain.bones[1]->SetLocalRotation(animated);
    const auto before = chain.Positions();
    StepFrames(60);
    EXPECT_EQ(LargestChange(before, chain.Positions()), 0.0f);
    EXPECT_EQ(chain.bones[1]->localRotation(), animated);
    EXPECT_FALSE(Logged("update time: "));
}

TEST_F(DynamicBoneExtTest, OneRequestIsOneStep) {
    Chain chain;
    chain.springs->m_Gravity = glm::vec3(0.0f, -0.01f, 0.0f);
    StepFrames(1);
    TurnOver(chain);
    chain.Run(1);
    EXPECT_FALSE(chain.springs->IsUpdateRequested());
    const auto stepped = chain.Positions();
    StepFrames(30);
    EXPECT_EQ(LargestChange(stepped, chain.Positions()), 0.0f);
    // The simulation logs this text once when it runs, so counting the lines shows that the thirty
    // later frames did no further work.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) { return line.find("update time: ") != std::string::npos; }),
              1);
}

TEST_F(DynamicBoneExtTest, StaysStillWhileItsParentIsStill) {
    Chain chain;
    chain.springs->m_Gravity = glm::vec3(0.0f, -0.01f, 0.0f);
    StepFrames(1);
    const auto rest = chain.Positions();
    // The character is not turned over here, so gravity still points the way it does for the rest
    // pose and must cancel out, even over ten seconds.
    chain.Run(600);
    EXPECT_LT(LargestChange(rest, chain.Positions()), 1e-5f);
}

// Steps at 60 per second: a frame's time runs whole steps, at most three, and keeps the remainder.
struct StepCase {
    std::vector<double> frames;
    std::vector<double> sameAs;
};

class StepCountTest : public DynamicBoneExtTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepCountTest, FrameTimeBecomesWholeSteps) {
    Chain chain;
    // A force moves the chain straight from its rest pose, so unlike gravity it needs no TurnOver.
    chain.springs->m_Force = glm::vec3(0.0f, -0.004f, 0.0f);
    StepFrames(1);
    chain.RunFrames(GetParam().frames);
    // Copied out now, because nothing of `chain` is used once its runtime has been torn down.
    const auto measured = chain.Positions();
    // The frame time is the runtime's, so the reference runs in a fresh one.
    EngineTest::TearDown();
    EngineTest::SetUp();
    Chain again;
    again.springs->m_Force = glm::vec3(0.0f, -0.004f, 0.0f);
    StepFrames(1);
    again.RunFrames(GetParam().sameAs);
    EXPECT_LT(LargestChange(measured, again.Positions()), 1e-6f);
}

constexpr double kStep = 1.0 / 60.0;
// A frame of 0.1 s is worth six steps but runs three, and the next frame then adds one, not the
// missing three. Two frames of 0.01 s are 0.6 of a step each, 1.2 together, so one step runs, as
// it does for a single frame of 0.02 s.
INSTANTIATE_TEST_SUITE_P(Frames, StepCountTest,
                         ::testing::Values(StepCase{{0.1}, {kStep, kStep, kStep}},  // three steps, the rest dropped
                                           StepCase{{0.1, kStep}, {kStep, kStep, kStep, kStep}},
                                           StepCase{{0.01, 0.01}, {0.02}},  // a skip pass, then one step
                                           StepCase{{2 * kStep + 0.001}, {kStep, kStep}}));  // the remainder waits

TEST_F(DynamicBoneExtTest, FrameWithoutAWholeStepMovesNothingByForce) {
    Chain chain;
    chain.springs->m_Force = glm::vec3(0.0f, -0.004f, 0.0f);
    StepFrames(1);
    const auto rest = chain.Positions();
    // 0.01 s is 0.6 of a step, so the force has nothing to act in yet. The second such frame
    // brings the sum to 1.2, and the step it completes moves the chain.
    chain.Run(1, 0.01);
    EXPECT_LT(LargestChange(rest, chain.Positions()), 1e-6f);
    chain.Run(1, 0.01);
    EXPECT_GT(LargestChange(rest, chain.Positions()), 1e-3f);
}

TEST_F(DynamicBoneExtTest, SettlesUnderGravityWithinItsStiffnessLimit) {
    Chain chain;
    chain.springs->m_Gravity = glm::vec3(0.0f, -0.005f, 0.0f);
    chain.springs->m_Stiffness = 0.5f;
    StepFrames(1);
    TurnOver(chain);
    chain.Run(2000);
    const auto settled = chain.Positions();
    // One more step that moves less than a hundredth of a millimetre shows that the chain has come
    // to rest and is not just passing through.
    chain.Run(1);
    EXPECT_LT(LargestChange(settled, chain.Positions()), 1e-5f);
    EXPECT_LT(chain.bones.back()->position().y, chain.bones.front()->position().y - 0.05f);
    ExpectLengthsKept(chain);
    // Each particle within 2 L (1 - stiffness) of where its parent particle's frame rests it.
    const auto& particles = chain.springs->Particles();
    for (std::size_t i = 1; i < particles.size(); ++i) {
        const auto& q = particles[i - 1];
        // With a fourth component of 0 the matrix turns and scales the offset without moving it.
        // The parent's particle position is added afterwards, so the limit is measured from the
        // particle.
        const glm::vec3 rest =
            glm::vec3(q.m_Transform->LocalToWorld() * glm::vec4(particles[i].m_Transform->localPosition(), 0.0f)) +
            q.m_Position;
        // With a stiffness of 0.5 the limit is 2 x 0.25 x 0.5 = 0.25 m, plus a millimetre of
        // tolerance.
        EXPECT_LE(glm::distance(rest, particles[i].m_Position), 2.0f * kBoneLength * 0.5f + 1e-3f) << "particle " << i;
    }
}

TEST_F(DynamicBoneExtTest, FollowsAMovingParentAndSettlesBackToRest) {
    Chain chain;
    chain.springs->m_Inert = 0.0f;
    StepFrames(1);
    for (int i = 0; i < 30; ++i) {
        // Two centimetres a frame, starting with the first, so after 30 frames the character
        // stands at z = 0.6, the offset used below.
        chain.character->transform().SetPosition(glm::vec3(0.0f, 0.0f, 0.02f * static_cast<float>(i + 1)));
        chain.Run(1);
    }
    const glm::vec3 offset(0.0f, 0.0f, 0.6f);
    // While moving the tip lags behind the root.
    EXPECT_LT(chain.bones.back()->position().z, chain.bones.front()->position().z - 0.01f);
    chain.Run(1500);
    ExpectLengthsKept(chain);
    for (int i = 0; i < kBones; ++i)
        EXPECT_NEAR(glm::distance(chain.bones[static_cast<std::size_t>(i)]->position(),
                                  glm::vec3(kBoneLength * static_cast<float>(i), 1.0f, 0.0f) + offset),
                    0.0f, 1e-3f)
            << "bone " << i;
}

TEST_F(DynamicBoneExtTest, CollidersKeepTheChainOut) {
    const glm::vec3 centre(0.3f, 0.7f, 0.0f);  // below the chain, where it swings down
    constexpr float kBallRadius = 0.2f;
    constexpr float kParticleRadius = 0.03f;
    // Returns the nearest that a bone comes to the ball's centre in 600 steps. It restarts the
    // engine at the end, so the second call does not meet the first one's objects.
    auto hang = [&](bool withBall) {
        Chain chain;
        chain.springs->m_Force = glm::vec3(0.0f, -0.005f, 0.0f);
        // At zero stiffness and elasticity the chain hangs freely, and the force can swing it
        // through the ball's place.
        chain.springs->m_Stiffness = 0.0f;
        chain.springs->m_Elasticity = 0.0f;
        chain.springs->m_Radius = kParticleRadius;
        if (withBall) {
            auto* ball = engine::SceneObject::Create("Ball")->AddComponent<DynamicBoneCollider>();
            ball->m_Radius = kBallRadius;
            ball->transform().SetPosition(centre);
            chain.springs->m_Colliders = {ball};
        }
        StepFrames(1);
        float closest = std::numeric_limits<float>::max();
        for (int i = 0; i < 600; ++i) {
            chain.Run(1);
            for (const auto& p : chain.Positions()) closest = std::min(closest, glm::distance(p, centre));
        }
        EngineTest::TearDown();
        EngineTest::SetUp();
        return closest;
    };
    // Hanging freely, the chain passes through the ball's place; with the ball it stays outside.
    EXPECT_LT(hang(false), kBallRadius);
    // The two radii add up to 0.23. With the centimetre of tolerance 0.22 still passes, which
    // remains outside the ball itself.
    EXPECT_GE(hang(true), kBallRadius + kParticleRadius - 0.01f);
}

TEST_F(DynamicBoneExtTest, CapsuleKeepsParticlesOffItsWholeLength) {
    auto* capsule = engine::SceneObject::Create("Capsule")->AddComponent<DynamicBoneCollider>();
    capsule->m_Radius = 0.1f;
    capsule->m_Height = 1.0f;
    capsule->m_Direction = DynamicBoneCollider::Direction::X;
    // No springs run in this test, so Prepare is called by hand, after the shape is set and before
    // the first Collide.
    capsule->Prepare();
    struct Probe {
        glm::vec3 in;
        glm::vec3 out;
    };
    // The radii add up to 0.15 around the axis. The first probe is pushed from 0.05 to 0.15 in
    // height, the second from -0.02 to -0.15 in depth, each on the side it was on. Both sit 0.3
    // along the axis, out of reach of a ball at the centre. The third is already clear and must
    // not move.
    for (const Probe& probe :
         {Probe{{0.3f, 0.05f, 0.0f}, {0.3f, 0.15f, 0.0f}}, Probe{{-0.3f, 0.0f, -0.02f}, {-0.3f, 0.0f, -0.15f}},
          Probe{{0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}}}) {
        glm::vec3 position = probe.in;
        capsule->Collide(position, 0.05f);
        EXPECT_NEAR(glm::distance(position, probe.out), 0.0f, 1e-5f);
    }
}

TEST_F(DynamicBoneExtTest, ColliderOfNaNIsSkippedWithAWarning) {
    Chain chain;
    chain.springs->m_Gravity = glm::vec3(0.0f, -0.01f, 0.0f);
    auto* broken = engine::SceneObject::Create("Broken")->AddComponent<DynamicBoneCollider>();
    // A NaN radius would spread into each position computed from it. The chain must stay finite
    // and still swing down, so skipping the collider may not stop the simulation.
    broken->m_Radius = std::numeric_limits<float>::quiet_NaN();
    chain.springs->m_Colliders = {broken};
    StepFrames(1);
    TurnOver(chain);
    chain.Run(120);
    EXPECT_TRUE(AllFinite(chain.Positions()));
    EXPECT_LT(chain.bones.back()->position().y, chain.bones.front()->position().y - 0.05f);
    EXPECT_TRUE(Logged("has no finite shape"));
}

TEST_F(DynamicBoneExtTest, ZeroLengthBonesWarnAndStayFinite) {
    Chain chain;
    // Puts bone 2 on top of bone 1. A segment without length has no direction, and dividing by
    // that length would give NaN.
    chain.bones[2]->SetLocalPosition(glm::vec3(0.0f));
    chain.springs->m_Gravity = glm::vec3(0.0f, -0.01f, 0.0f);
    StepFrames(1);
    EXPECT_TRUE(Logged("Spring bone Bone2 has no length"));
    TurnOver(chain);
    chain.Run(300);
    EXPECT_TRUE(AllFinite(chain.Positions()));
    // Rotations are checked as well as positions, since a bone can stand in a finite place and
    // still have a broken turn.
    for (const auto* bone : chain.bones) EXPECT_FALSE(std::isnan(bone->rotation().w));
}

TEST_F(DynamicBoneExtTest, WeightZeroRestoresTheRestPoseAndOneStartsFromTheBones) {
    Chain chain;
    chain.springs->m_Gravity = glm::vec3(0.0f, -0.01f, 0.0f);
    StepFrames(1);
    TurnOver(chain);
    // Taken after the turn, because the rest pose turns with the character.
    const auto turnedRest = chain.Positions();
    chain.Run(60);
    ASSERT_GT(LargestChange(turnedRest, chain.Positions()), 0.05f);
    chain.springs->SetWeight(0.0f);
    // No frame is stepped in between, so SetWeight itself has to put the bones back.
    EXPECT_LT(LargestChange(turnedRest, chain.Positions()), 1e-5f);
    chain.Run(30);  // no simulation at weight 0
    EXPECT_LT(LargestChange(turnedRest, chain.Positions()), 1e-5f);
    chain.springs->SetWeight(1.0f);
    // The particles must start again from the bones. Left where the earlier swing ended, they
    // would make the chain jump when the weight returns.
    for (const auto& particle : chain.springs->Particles())
        EXPECT_LT(glm::distance(particle.m_Position, particle.m_Transform->position()), 1e-5f);
    // Weights above one are clamped, so 4 reads back as 1.
    chain.springs->SetWeight(4.0f);
    EXPECT_EQ(chain.springs->GetWeight(), 1.0f);
}

// The write-back works each bone's frame out itself, root to tip, each once it is turned: under a turned,
// unevenly scaled character the bones must still land on their particles.
TEST_F(DynamicBoneExtTest, BonesLandOnTheirParticlesUnderATurnedUnevenlyScaledParent) {
    Chain chain;
    chain.character->transform().SetLocalScale({1.0f, 1.5f, 0.7f});
    chain.character->transform().SetLocalRotation(glm::angleAxis(0.6f, glm::normalize(glm::vec3(1, 1, 0))));
    // Adds a fifth particle without a bone, so the write-back also runs past the last bone; the
    // loop below skips it.
    chain.springs->m_EndLength = 1.0f;
    chain.springs->m_Gravity = glm::vec3(0.0f, -0.01f, 0.0f);
    StepFrames(1);
    for (int frame = 0; frame < 40; ++frame) {
        // Keeps the chain swinging up to the last frame. At rest, bones and particles could agree
        // even if the write-back were wrong.
        chain.character->transform().SetPosition({0.02f * static_cast<float>(frame), 0.0f, 0.0f});
        chain.Run(1);
    }
    const auto& particles = chain.springs->Particles();
    ASSERT_EQ(particles.size(), static_cast<std::size_t>(kBones + 1));
    ASSERT_GT(glm::distance(particles[1].m_Position, particles[1].m_PrevPosition), 0.0f);  // still swinging
    for (std::size_t i = 1; i < particles.size(); ++i) {
        if (!particles[i].m_Transform) continue;
        EXPECT_LT(glm::distance(particles[i].m_Transform->position(), particles[i].m_Position), 1e-4f) << "bone " << i;
    }
}

TEST_F(DynamicBoneExtTest, StopsWhenFarFromItsReference) {
    Chain chain;
    chain.springs->m_Gravity = glm::vec3(0.0f, -0.01f, 0.0f);
    chain.springs->m_DistantDisable = true;
    chain.springs->m_ReferenceObject = &engine::SceneObject::Create("Viewer")->transform();
    // The distance limit is left at its default: 30 m has to lie beyond it, and the 5 m set later
    // within it.
    chain.springs->m_ReferenceObject->SetPosition(glm::vec3(0.0f, 0.0f, 30.0f));
    StepFrames(1);
    TurnOver(chain);
    const auto before = chain.Positions();
    chain.Run(30);
    EXPECT_TRUE(chain.springs->IsDistantDisabled());
    EXPECT_EQ(LargestChange(before, chain.Positions()), 0.0f);
    chain.springs->m_ReferenceObject->SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
    chain.Run(30);
    EXPECT_FALSE(chain.springs->IsDistantDisabled());
    EXPECT_GT(LargestChange(before, chain.Positions()), 0.05f);
}

TEST_F(DynamicBoneExtTest, ABoneDestroyedInsideTheChainShortensIt) {
    Chain chain;
    chain.springs->m_Gravity = glm::vec3(0.0f, -0.01f, 0.0f);
    StepFrames(1);
    TurnOver(chain);
    chain.Run(5);
    // Bone 3 hangs from bone 2 and goes with it, so four particles become two. The steps before
    // this make sure that the particles were already in use.
    engine::SceneObject::Destroy(chain.bones[2]->sceneObject());
    chain.Run(30);
    EXPECT_EQ(chain.springs->Particles().size(), 2u);
    // `bones` still points at the destroyed joints, so the two remaining ones are named here and
    // Positions is not called.
    EXPECT_TRUE(AllFinite({chain.bones[0]->position(), chain.bones[1]->position()}));
}

TEST(DynamicBoneMirror, ReflectsAcrossThePlaneOfTheAxis) {
    // The part along the axis changes sign and the rest stays: x goes from 1 to -1, while 2 and 3
    // are kept.
    EXPECT_EQ(DynamicBoneExt::MirrorVector(glm::vec3(1, 2, 3), glm::vec3(1, 0, 0)), glm::vec3(-1, 2, 3));
}

class LongRunTest : public DynamicBoneExtTest, public ::testing::WithParamInterface<int> {};

// Ten thousand frames at the given rate, each one step at the update rate given.
TEST_P(LongRunTest, NeverExplodes) {
    Chain chain;
    chain.springs->m_UpdateRate = static_cast<float>(GetParam());
    chain.springs->m_Gravity = glm::vec3(0.0f, -0.01f, 0.0f);
    chain.springs->m_Force = glm::vec3(0.002f, 0.0f, 0.0f);
    chain.springs->m_Inert = 0.5f;
    chain.springs->m_Radius = 0.05f;
    auto* ball = engine::SceneObject::Create("Ball")->AddComponent<DynamicBoneCollider>();
    ball->m_Radius = 0.2f;
    ball->transform().SetPosition(glm::vec3(0.4f, 0.8f, 0.0f));
    chain.springs->m_Colliders = {ball};
    StepFrames(1);
    // The frame time matches the update rate, so the test covers about 333 s at 30 steps a second
    // and 83 s at 120.
    const double seconds = 1.0 / GetParam();
    float farthest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float t = static_cast<float>(i * seconds);
        // Moving on sines of different speeds while turning up to two radians either way, the
        // character keeps shaking the chain and does not let it settle.
        chain.character->transform().SetPosition(glm::vec3(std::sin(3.0f * t), 0.0f, std::cos(2.0f * t)));
        chain.character->transform().SetRotation(glm::angleAxis(std::sin(t) * 2.0f, glm::vec3(0, 0, 1)));
        chain.Run(1, seconds);
        const auto positions = chain.Positions();
        // Asserted in each frame, so the run stops at the first broken step and names it.
        ASSERT_TRUE(AllFinite(positions)) << "step " << i;
        for (const auto& p : positions) farthest = std::max(farthest, glm::distance(p, positions.front()));
    }
    // Stretched straight, the chain measures 3 x 0.25 = 0.75 m, so a bone farther from the root
    // would mean that the lengths had given way.
    EXPECT_LE(farthest, kBoneLength * (kBones - 1) + 1e-3f);
    ExpectLengthsKept(chain);
}

INSTANTIATE_TEST_SUITE_P(StepsPerSecond, LongRunTest, ::testing::Values(30, 120));

}  // namespace
