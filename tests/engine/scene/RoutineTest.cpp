/*
 * Checks how coroutines started on a Behaviour advance with the frame loop: what runs at once
 * inside StartRoutine, what each kind of wait holds back, and what ends a routine early. The tests
 * start their routines on the host made in SetUp, move time on with StepFrames, and then read
 * counters or flags that the routine wrote through pointers to the test's locals. Those locals
 * must therefore outlive the last step that can resume the routine.
 */
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

#include <stdexcept>

using namespace engine;
using testing_support::StepFrames;

namespace {

class Host : public Behaviour {};

class RoutineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = SceneObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

// The wait comes before the count, so the counter is still 0 when StartRoutine returns and then
// grows by one per stepped frame. With frames = 3 the third step both writes 3 and ends the
// routine.
Routine CountFrames(int* counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
        ++*counter;
    }
}

TEST_F(RoutineTest, RunsSynchronouslyUpToItsFirstWait) {
    int before = 0, after = 0;
    // State goes in as parameters because these are copied into the coroutine frame. Captures
    // would stay in the lambda object and dangle if that object died before the routine resumed.
    auto routine = [](int* b, int* a) -> Routine {
        ++*b;
        co_await NextFrame{};
        ++*a;
    };
    RoutineHandle handle = host->StartRoutine(routine(&before, &after));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(handle.IsRunning());
    StepFrames(1);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, StopsWithItsHost) {
    int counter = 0;
    host->StartRoutine(CountFrames(&counter, 10));
    StepFrames(2);
    // Deactivating ends the routine and does not pause it: 2 frames give 2, and neither the 3
    // inactive frames nor the 3 after reactivation add to it.
    host->sceneObject().SetActive(false);
    StepFrames(3);
    EXPECT_EQ(counter, 2);
    host->sceneObject().SetActive(true);
    StepFrames(3);
    EXPECT_EQ(counter, 2);  // a stopped routine never comes back
}

TEST_F(RoutineTest, StopsWhenItsHostIsDestroyed) {
    int counter = 0;
    RoutineHandle handle = host->StartRoutine(CountFrames(&counter, 10));
    SceneObject::Destroy(&host->sceneObject());
    StepFrames(3);
    EXPECT_EQ(counter, 1);  // the frame of the destruction still resumed it once
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, TimedWaitsFollowScaledOrRealTime) {
    bool scaled = false, real = false;
    auto wait = [](bool* done, bool realtime) -> Routine {
        if (realtime)
            co_await WaitSecondsRealtime{1.0};
        else
            co_await WaitSeconds{1.0};
        *done = true;
    };
    // At half speed each 0.2 s step adds only 0.1 s of game time, which sets the two kinds of wait
    // apart.
    Time::SetTimeScale(0.5);
    host->StartRoutine(wait(&scaled, false));
    host->StartRoutine(wait(&real, true));
    StepFrames(6, 0.2);  // 1.2 s of wall time, 0.6 s of game time
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    // Eleven steps in all make 11 x 0.1 = 1.1 s of game time, past the 1.0 s wait with room for
    // rounding.
    StepFrames(5, 0.2);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitsForAConditionAndForAnotherRoutine) {
    bool flag = false;
    int stage = 0;
    int counter = 0;
    RoutineHandle counting = host->StartRoutine(CountFrames(&counter, 3));
    auto waiter = [](bool* f, int* s, RoutineHandle other) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        *s = 1;
        co_await WaitForRoutine{other};
        *s = 2;
    };
    host->StartRoutine(waiter(&flag, &stage, counting));
    StepFrames(1);
    EXPECT_EQ(stage, 0);
    flag = true;
    StepFrames(1);
    EXPECT_EQ(stage, 1);
    // The third frame brings the counter to 3 and ends the counted routine. The fourth leaves room
    // for the waiter to resume, whichever of the two the scheduler visits first.
    StepFrames(2);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(stage, 2);
}

TEST_F(RoutineTest, AwaitedSubRoutineRunsInlineAndResumesItsCaller) {
    std::vector<int> order;
    auto child = [](std::vector<int>* o) -> Routine {
        o->push_back(2);
        co_await NextFrame{};
        o->push_back(3);
    };
    auto parent = [child](std::vector<int>* o) -> Routine {
        o->push_back(1);
        // The child runs at once up to its own wait, so 2 is recorded before StartRoutine returns.
        // When it finishes, the parent goes on in the same frame, which is why one step yields
        // both 3 and 4.
        co_await child(o);
        o->push_back(4);
    };
    RoutineHandle handle = host->StartRoutine(parent(&order));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    auto bad = []() -> Routine {
        co_await NextFrame{};
        // Thrown while a frame is resuming the routine, so it has to be caught there: if it left
        // StepFrames, the test would fail before reaching its checks.
        throw std::runtime_error("broken reply");
    };
    RoutineHandle handle = host->StartRoutine(bad());
    StepFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(Logged("broken reply"));
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    int counter = 0;
    RoutineHandle self;
    auto routine = [](int* c, RoutineHandle* me) -> Routine {
        // The handle is assigned only once StartRoutine has returned, so the routine must wait
        // once before it uses the pointer.
        co_await NextFrame{};
        ++*c;
        me->Stop();
        co_await NextFrame{};
        ++*c;
    };
    self = host->StartRoutine(routine(&counter, &self));
    StepFrames(3);
    EXPECT_EQ(counter, 1);
}

TEST_F(RoutineTest, InactiveHostStartsNothing) {
    int counter = 0;
    host->sceneObject().SetActive(false);
    RoutineHandle handle = host->StartRoutine(CountFrames(&counter, 1));
    StepFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(counter, 0);
}

}  // namespace
