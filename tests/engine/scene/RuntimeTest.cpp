/*
 * Checks the order of the steps within a frame, the hooks that can be added to its phases, and
 * what the start and end of a Runtime do. Components, routines, hooks and a host transport append
 * words to one shared list, which is then compared as a whole, so a step that is missing, repeated
 * or out of place fails the test. RuntimeTest uses the runtime of its fixture, while the
 * RuntimeLifeTest cases are plain tests that make their own, since a second one is refused while
 * the first lives.
 */
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/host/HostChannel.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/tween/Tweener.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using testing_support::StepFrames;

namespace {

using Steps = std::vector<std::string>;

class Stepper : public Behaviour {
public:
    // Assigned after AddComponent returns, which is early enough because the three methods below
    // run only once a frame is stepped. They use the pointer without a null check.
    Steps* steps = nullptr;

protected:
    void OnStart() override { steps->push_back("first-frame step"); }
    void OnUpdate() override { steps->push_back("update"); }
    void OnLateUpdate() override { steps->push_back("late update"); }
};

// Tells two endings apart: an object destroyed during play records only "destroyed", while one
// still alive when the runtime ends records "quit step" first.
class Ending : public Behaviour {
public:
    Steps* steps = nullptr;

protected:
    void OnApplicationQuit() override { steps->push_back("quit step"); }
    void OnDestroy() override { steps->push_back("destroyed"); }
};

// Tells when the routine frame holding it is destroyed.
struct FrameGuard {
    Steps* steps;
    ~FrameGuard() { steps->push_back("routine dropped"); }
};

// Started between frames, it gets through both waits in a single step: NextFrame resumes it after
// the updates, and EndOfFrame later in that same frame.
Routine NextThenEndOfFrame(Steps* steps) {
    co_await NextFrame{};
    steps->push_back("next-frame routine");
    co_await EndOfFrame{};
    steps->push_back("end-of-frame routine");
}

// The guard is a local, so it lives in the coroutine frame. The loop never ends by itself, so the
// guard's message can come only from the suspended routine being destroyed.
Routine Forever(Steps* steps) {
    FrameGuard guard{steps};
    for (;;) co_await NextFrame{};
}

// Makes the closing of the channel visible through its destructor. It keeps a reference to the
// list, so the list must outlive the channel.
class HostThatTellsItsClose final : public HostTransport {
public:
    explicit HostThatTellsItsClose(Steps& steps) : steps_(steps) {}
    ~HostThatTellsItsClose() override { steps_.push_back("host channel closed"); }
    void Send(std::string_view) override {}

private:
    Steps& steps_;
};

class RuntimeTest : public testing_support::EngineTest {};

TEST_F(RuntimeTest, AFrameRunsItsStepsInTheWrittenOrder) {
    Steps steps;
    SceneObject::Create("stepper")->AddComponent<Stepper>()->steps = &steps;
    SceneObject* doomed = SceneObject::Create("doomed");
    doomed->AddComponent<Ending>()->steps = &steps;
    // Asked for before the frame, yet "destroyed" is expected last: the removal waits until the
    // end-of-frame routines have run.
    SceneObject::Destroy(doomed);
    SceneRegistry::Add("scene", [&steps](Scene&) { steps.push_back("scene load"); });
    // Additive, because a single load would remove the objects made above before they could record
    // their steps.
    SceneManager::LoadScene("scene", LoadSceneMode::Additive);
    MainThreadQueue::Post([&steps] { steps.push_back("posted work"); });
    RoutineScheduler::Start(NextThenEndOfFrame(&steps), "order");
    bool tweened = false;
    // The tween lasts 10 s and may report more than once, so the flag lets only its first call
    // into the list.
    Tweener::Value(nullptr, 0.0f, 1.0f, 10.0f, [&](float) {
        if (!tweened) steps.push_back("tween");
        tweened = true;
    });
    // The hooks are added in the reverse of their running order, so the result shows that the
    // phase decides and not the order of adding.
    runtime().AddHook(FramePhase::Render, "render hook", [&steps] { steps.push_back("render hook"); });
    runtime().AddHook(FramePhase::Animation, "animation hook", [&steps] { steps.push_back("animation hook"); });
    runtime().AddHook(FramePhase::Input, "input hook", [&steps] { steps.push_back("input hook"); });

    StepFrames(1);

    const Steps expected = {"input hook",     "posted work", "scene load",  "first-frame step",
                            "update",         "next-frame routine",         "tween",
                            "animation hook", "late update", "render hook", "end-of-frame routine",
                            "destroyed"};
    EXPECT_EQ(steps, expected);
}

TEST_F(RuntimeTest, AHookRemovedWhileItsPhaseRunsStopsFromTheNextFrame) {
    int runs = 0;
    int second = 0;
    // The number of the second hook is known only after this call, hence the capture by reference.
    // The first hook runs earlier in the phase, so the second is gone before its turn and runs
    // stays 0 even in the first frame. In the second frame the removal is repeated with the same
    // number and changes nothing.
    runtime().AddHook(FramePhase::Input, "removes the next", [&] { runtime().RemoveHook(second); });
    second = runtime().AddHook(FramePhase::Input, "removed", [&] { ++runs; });
    EXPECT_EQ(runtime().hookCount(), 2);
    StepFrames(2);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(runtime().hookCount(), 1);
}

TEST(RuntimeLifeTest, ItsEndClosesTheChannelRunsQuitStepsDropsRoutinesAndDestroysObjects) {
    // Declared outside the inner block because the runtime's destructor still appends to it.
    Steps steps;
    {
        Runtime runtime;
        Log::SetConsoleEnabled(false);
        SceneObject* holder = SceneObject::Create("holder");
        holder->AddComponent<Ending>()->steps = &steps;
        RoutineScheduler::Start(Forever(&steps), "forever");
        HostChannel::Open(
            [&steps](HostTransport::LineHandler) { return std::make_unique<HostThatTellsItsClose>(steps); }, *holder);
        runtime.RunFrame(1.0 / 60.0);
        // The frame itself records nothing, so all the entries below come from the end of the
        // runtime.
        EXPECT_TRUE(steps.empty());
    }
    // Quit steps run while the objects still exist, and routines are dropped before the objects
    // go, so the locals of a routine are destroyed ahead of its scene objects.
    const Steps expected = {"host channel closed", "quit step", "routine dropped", "destroyed"};
    EXPECT_EQ(steps, expected);
}

TEST(RuntimeLifeTest, OneAtATimeAndNoFrameSystemWithoutOne) {
    // Without a runtime these static calls throw and do not work on state left over from an
    // earlier one.
    EXPECT_THROW(Runtime::Current(), std::logic_error);
    EXPECT_THROW(Time::time(), std::logic_error);
    EXPECT_THROW(FrameLoop::RunFrame(1.0 / 60.0), std::logic_error);
    EXPECT_THROW(SceneManager::LoadScene("any"), std::logic_error);
    EXPECT_THROW(HostChannel::IsOpen(), std::logic_error);
    EXPECT_THROW(Log::AddSink([](LogLevel, std::string_view) {}), std::logic_error);
    Log::SetConsoleEnabled(false);
    EXPECT_NO_THROW(Log::Error("written to standard error alone"));
    Log::SetConsoleEnabled(true);
    {
        Runtime first;
        EXPECT_EQ(&Runtime::Current(), &first);
        // The constructor throws, so no destructor runs for the second runtime. The check after it
        // shows that the refusal came before the current runtime was replaced.
        EXPECT_THROW(Runtime second, std::logic_error);
        EXPECT_EQ(&Runtime::Current(), &first) << "a refused runtime leaves the running one alone";
        EXPECT_EQ(Time::frameCount(), 0);
    }
    EXPECT_THROW(Runtime::Current(), std::logic_error);
}

}  // namespace
