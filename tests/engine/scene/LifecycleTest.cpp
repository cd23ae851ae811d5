/*
 * Pins down the order in which the engine calls a component's steps, from creation to destruction,
 * including routines, hooks and failures. Most tests attach a small behaviour that writes a line
 * per step into a log, advance a given number of frames and compare the log. Some calls take
 * effect at once, such as creation on an active object, while others wait for a point in the
 * frame, so where a test steps is part of what it checks.
 */
#include "engine/core/Time.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

#include <stdexcept>

using namespace engine;
using testing_support::StepFrames;

namespace {

// Shared by the recorders of a test and emptied before each one, so entries from an earlier test
// cannot leak in.
std::vector<std::string> journal;

class Recorder : public Behaviour {
public:
    // Read whenever a step runs, so a label shows up in the create entry only if it is set before
    // creation happens.
    std::string label = "r";

protected:
    void OnCreate() override { journal.push_back(label + ".create"); }
    void OnEnable() override { journal.push_back(label + ".enable"); }
    void OnStart() override { journal.push_back(label + ".start"); }
    void OnUpdate() override { journal.push_back(label + ".update"); }
    void OnLateUpdate() override { journal.push_back(label + ".late"); }
    void OnDisable() override { journal.push_back(label + ".disable"); }
    void OnDestroy() override { journal.push_back(label + ".destroy"); }
};

class Thrower : public Behaviour {
protected:
    void OnUpdate() override { throw std::runtime_error("bad input"); }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
};

TEST_F(LifecycleTest, StepsRunInOrderAcrossFrames) {
    SceneObject* object = SceneObject::Create("a");
    object->AddComponent<Recorder>();
    // Creating and enabling happen inside AddComponent; the start step waits for the first frame
    // and is not repeated in the second.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable"}));
    StepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.update", "r.late", "r.update",
                                                 "r.late"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
    SceneObject* parent = SceneObject::Create("parent");
    // The child is active itself but hangs under an inactive parent, which is enough to hold back
    // its creation even across a frame.
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("child", &parent->transform());
    auto* recorder = child->AddComponent<Recorder>();
    StepFrames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(recorder->IsCreated());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable"}));
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "r.disable");
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameThenReadsAsAbsent) {
    SceneObject* object = SceneObject::Create("doomed");
    SceneObject* child = SceneObject::Create("child", &object->transform());
    Ref<Recorder> recorder = child->AddComponent<Recorder>();
    Ref<SceneObject> ref = object;
    StepFrames(1);
    // Drops the entries of the first frame, so the log shows only what happens from the Destroy
    // call on.
    journal.clear();
    SceneObject::Destroy(object);
    EXPECT_TRUE(ref);  // still there until the frame ends
    StepFrames(1);
    // The object marked for destruction still gets its update and late update in that frame;
    // disable and destroy follow at its end. Destroying the parent takes the child with it.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.update", "r.late", "r.disable", "r.destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ConstructionDefersCreationUntilSceneDataIsSet) {
    Recorder* recorder = nullptr;
    {
        // Creation waits until this scope ends, which is why the label set inside it is already in
        // the create entry.
        ConstructionScope construction;
        recorder = SceneObject::Create("a")->AddComponent<Recorder>();
        recorder->label = "configured";
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"configured.create", "configured.enable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdateAndStartsWhenEnabled) {
    auto* recorder = SceneObject::Create("a")->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    StepFrames(1);
    // Disabled before its first frame, the recorder gets no start, update or late update. Start is
    // only postponed: it comes in the first frame after enabling.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable", "r.disable"}));
    journal.clear();
    recorder->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(LifecycleTest, AnExceptionInAStepIsLoggedAndTheLoopGoesOn) {
    SceneObject::Create("bad")->AddComponent<Thrower>();
    SceneObject::Create("good")->AddComponent<Recorder>();
    StepFrames(2);
    EXPECT_TRUE(Logged("Thrower.OnUpdate failed: bad input"));
    // Two frames give two updates, so the exception stopped neither the other component in the
    // same frame nor the frame after it.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.update"), 2);
}

TEST_F(LifecycleTest, ClipTimeSetInUpdateIsSampledBeforeLateUpdate) {
    // The animation phase stands for clip sampling: it must see what update wrote, and late update what it made.
    struct Clip {
        double time = 0;
        double sampled = -1;
    } clip;
    struct Driver : Behaviour {
        Clip* clip = nullptr;
        // Starts at -1, a value no frame count takes, so a late update that saw nothing sampled
        // would stand out.
        double seenInLate = -1;
        void OnUpdate() override { clip->time = engine::Time::frameCount(); }
        void OnLateUpdate() override { seenInLate = clip->sampled; }
    };
    auto* driver = SceneObject::Create("driver")->AddComponent<Driver>();
    driver->clip = &clip;
    // The hook copies the time during the animation phase. It refers to the local clip, so it must
    // be removed before the test returns.
    const int hook = FrameLoop::AddHook(FramePhase::Animation, "sample", [&] { clip.sampled = clip.time; });
    StepFrames(3);
    FrameLoop::RemoveHook(hook);
    // In the third frame update writes 3, the hook samples it and late update reads 3. Sampling
    // after late update would leave 2 here, the value from the frame before.
    EXPECT_EQ(driver->seenInLate, 3);
}

TEST_F(LifecycleTest, EndOfFrameRoutinesRunAfterLateUpdateAndBeforeDestruction) {
    struct Host : Behaviour {
        std::vector<std::string>* log = nullptr;
        void OnLateUpdate() override { log->push_back("late"); }
        void OnDestroy() override { log->push_back("destroy"); }
    };
    std::vector<std::string> log;
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    host->log = &log;
    StepFrames(1);
    log.clear();
    // The log and the object are passed as parameters, which are kept in the coroutine's own frame
    // across the wait.
    auto routine = [](std::vector<std::string>* out, SceneObject* self) -> Routine {
        co_await EndOfFrame{};
        out->push_back("end of frame");
        SceneObject::Destroy(self);
    };
    struct Starter : Behaviour {
        std::function<void()> once;
        void OnUpdate() override {
            // The function is taken out before it is called, so later updates find it empty and
            // the routine starts only once.
            if (once) std::exchange(once, nullptr)();
        }
    };
    auto* starter = host->sceneObject().AddComponent<Starter>();
    starter->once = [&] { host->StartRoutine(routine(&log, &host->sceneObject())); };
    // The first frame starts the routine in update, runs late update, resumes the routine and then
    // destroys the object. The second adds nothing, which shows that the host is really gone.
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "end of frame", "destroy"}));
}

}  // namespace
