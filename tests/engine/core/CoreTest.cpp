/*
 * Checks the engine's basic services: events, the queue that brings work to the main loop, console
 * logging, the frame clock and references to scene objects. Several tests act first and then step
 * a frame, because destruction and posted work take effect during the step. Log messages are read
 * in two places, the captured lines and the real standard error stream.
 */
#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <thread>

using namespace engine;
using testing_support::StepFrames;

namespace {

class CoreTest : public testing_support::EngineTest {};

// What `write` puts on standard error.
std::string StandardErrorOf(const std::function<void()>& write) {
    // Text buffered earlier must leave before the redirection, or it would land in the capture.
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(capture), STDERR_FILENO);
    write();
    // Flushed again while the capture is still in place, so that the last text reaches the file.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::rewind(capture);
    std::string text;
    // Read as int, so that EOF stays distinct from a byte of 0xff.
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture)) text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

TEST_F(CoreTest, EventSkipsSubscribersWhoseOwnerIsDestroyed) {
    Event<int, const std::string&> event;
    struct Listener : Behaviour {};
    auto* alive = SceneObject::Create("alive")->AddComponent<Listener>();
    auto* doomed = SceneObject::Create("doomed")->AddComponent<Listener>();
    std::vector<std::string> calls;
    event.Subscribe(*alive, [&](int n, const std::string& s) { calls.push_back("alive " + std::to_string(n) + s); });
    event.Subscribe(*doomed, [&](int, const std::string&) { calls.push_back("doomed"); });
    // Has no owner, so it stays subscribed until it is removed by its id.
    const int plain = event.Subscribe([&](int, const std::string&) { calls.push_back("plain"); });
    SceneObject::Destroy(&doomed->sceneObject());
    StepFrames(1);
    event.Unsubscribe(plain);
    event.Invoke(2, "x");
    // One subscriber dropped out with its owner, the other through Unsubscribe.
    EXPECT_EQ(calls, std::vector<std::string>{"alive 2x"});
}

TEST_F(CoreTest, HandlerMayUnsubscribeAnotherDuringInvoke) {
    Event<> event;
    // Captured by reference, because the id is known only after the first handler has been
    // subscribed.
    int second = 0, calls = 0;
    event.Subscribe([&] {
        ++calls;
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&] { ++calls; });
    event.Invoke();
    // The second handler is removed while Invoke is running and must not be called any more.
    EXPECT_EQ(calls, 1);
}

TEST_F(CoreTest, WorkPostedFromAnotherThreadRunsOnTheNextFrameInOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) MainThreadQueue::Post([&order, i] { order.push_back(i); });
    });
    worker.join();
    // The worker has finished by now, so an empty list shows that Post only queues.
    EXPECT_TRUE(order.empty());
    // The exception must end up in the log and not escape from the step.
    MainThreadQueue::Post([] { throw std::runtime_error("bad hand-over"); });
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Logged("posted main-loop work failed: bad hand-over"));
}

// Text from outside (a host's name) can neither forge a console line, steer the terminal nor flood it;
// sinks still get each message as given.
TEST_F(CoreTest, TheConsoleShowsEachMessageAsOneEscapedLineOfCappedLength) {
    // The null is added as a character, since a string literal would be read only up to it.
    const std::string forged = std::string("scan\nerror: forged\r\x1b[2J\t\x7f") + '\0' + "end";
    const std::string huge(10'000'000, 'a');
    std::string accents = "a";
    // The leading "a" puts each two-byte character at an odd offset, so the cap of 4096 bytes
    // falls in the middle of one.
    for (int i = 0; i < 3000; ++i) accents += "\u00e9";
    Log::SetConsoleEnabled(true);
    const std::string console = StandardErrorOf([&] {
        Log::Warning(forged);
        Log::Info(huge);
        Log::Error(accents);
    });
    Log::SetConsoleEnabled(false);

    // The cut moves back to a whole character: 1 + 2 * 2047 = 4095 bytes are kept of 6001, which
    // leaves 1906.
    const std::string kept = "a" + accents.substr(1, 2 * 2047);
    EXPECT_EQ(console, "warning: scan\\nerror: forged\\r\\x1b[2J\\t\\x7f\\x00end\n" + std::string(4096, 'a') +
                           " [9995904 more bytes cut]\nerror: " + kept + " [1906 more bytes cut]\n");
    ASSERT_EQ(logLines.size(), 3u);
    EXPECT_EQ(logLines[0], forged);
    EXPECT_EQ(logLines[1], huge);
    EXPECT_EQ(logLines[2], accents);
}

TEST_F(CoreTest, CaptureFramerateMakesTimeStepExactly) {
    Time::SetCaptureFramerate(25);
    StepFrames(50, 0.5);  // the wall clock says otherwise
    // Fifty frames at 25 per second make 2 s, although the steps claim 25 s.
    EXPECT_NEAR(Time::time(), 2.0, 1e-9);
    EXPECT_NEAR(Time::deltaTime(), 0.04, 1e-12);
    EXPECT_EQ(Time::frameCount(), 50);
    // Zero gives the clock back to the real step length, which the time scale then halves: 0.1
    // becomes 0.05.
    Time::SetCaptureFramerate(0);
    Time::SetTimeScale(0.5);
    StepFrames(1, 0.1);
    EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-12);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-12);
}

TEST_F(CoreTest, ReferencesReadAsAbsentAfterDestruction) {
    Ref<SceneObject> ref = SceneObject::Create("gone");
    // Refers to a part of the object, and must read as absent once the object is gone.
    Ref<Transform> transform = &ref->transform();
    SceneObject::Destroy(ref.get());
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transform);
    EXPECT_FALSE(IsAlive(ref.get()));
}

}  // namespace
