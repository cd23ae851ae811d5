#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <thread>

using namespace engine;
using testing_support::StepFrames;

namespace {

class CoreTest : public testing_support::EngineTest {};

TEST_F(CoreTest, EventSkipsSubscribersWhoseOwnerIsDestroyed) {
    Event<int, const std::string&> event;
    struct Listener : Behaviour {};
    auto* alive = SceneObject::Create("alive")->AddComponent<Listener>();
    auto* doomed = SceneObject::Create("doomed")->AddComponent<Listener>();
    std::vector<std::string> calls;
    event.Subscribe(*alive, [&](int n, const std::string& s) { calls.push_back("alive " + std::to_string(n) + s); });
    event.Subscribe(*doomed, [&](int, const std::string&) { calls.push_back("doomed"); });
    const int plain = event.Subscribe([&](int, const std::string&) { calls.push_back("plain"); });
    SceneObject::Destroy(&doomed->sceneObject());
    StepFrames(1);
    event.Unsubscribe(plain);
    event.Invoke(2, "x");
    EXPECT_EQ(calls, std::vector<std::string>{"alive 2x"});
}

TEST_F(CoreTest, HandlerMayUnsubscribeAnotherDuringInvoke) {
    Event<> event;
    int second = 0, calls = 0;
    event.Subscribe([&] {
        ++calls;
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&] { ++calls; });
    event.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST_F(CoreTest, WorkPostedFromAnotherThreadRunsOnTheNextFrameInOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) MainThreadQueue::Post([&order, i] { order.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    MainThreadQueue::Post([] { throw std::runtime_error("bad hand-over"); });
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Logged("posted main-loop work failed: bad hand-over"));
}

TEST_F(CoreTest, CaptureFramerateMakesTimeStepExactly) {
    Time::SetCaptureFramerate(25);
    StepFrames(50, 0.5);  // the wall clock says otherwise
    EXPECT_NEAR(Time::time(), 2.0, 1e-9);
    EXPECT_NEAR(Time::deltaTime(), 0.04, 1e-12);
    EXPECT_EQ(Time::frameCount(), 50);
    Time::SetCaptureFramerate(0);
    Time::SetTimeScale(0.5);
    StepFrames(1, 0.1);
    EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-12);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-12);
}

TEST_F(CoreTest, ReferencesReadAsAbsentAfterDestruction) {
    Ref<SceneObject> ref = SceneObject::Create("gone");
    Ref<Transform> transform = &ref->transform();
    SceneObject::Destroy(ref.get());
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transform);
    EXPECT_FALSE(IsAlive(ref.get()));
}

}  // namespace
