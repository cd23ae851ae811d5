/*
 * Runs the studio scene under two engine runtimes, one after the other in the same process, to
 * show that nothing of the first reaches the second. RunStudio first expects the engine's shared
 * state to be empty, then fills it and returns without cleaning up. The closing brace around each
 * runtime destroys it, and that must do the clearing. What a run saw is kept in a StudioRun
 * declared outside that scope, so it can still be read once the runtime is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ViewerSceneNames.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/host/HostChannel.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/tween/Tweener.h"
#include "scenes/viewer/BuildOrder.h"
#include "viewer/studio/PlaybackController.h"

namespace {

using quorrix::PlaybackController;

constexpr int kFrames = 30;
// Thirty frames of this length make one second of engine time.
constexpr double kStep = 1.0 / 30.0;

engine::Routine WaitForever() {
    for (;;) co_await engine::NextFrame{};
}

engine::Routine WaitLong() { co_await engine::WaitSeconds(1000.0); }

// A host that is never heard; it tells when the channel lets it go.
class SilentHost final : public engine::HostTransport {
public:
    explicit SilentHost(bool& closed) : closed_(closed) {}
    ~SilentHost() override { closed_ = true; }
    void Send(std::string_view) override {}

private:
    // Refers to the flag in StudioRun, which must outlive the transport because the destructor
    // writes to it.
    bool& closed_;
};

// What one runtime saw of its own run of the studio scene.
struct StudioRun {
    // References that test false once their object is gone, so they can be checked after the
    // runtime's end without touching a dead object.
    std::vector<engine::Ref<engine::SceneObject>> objects;
    std::vector<std::string> logLines;
    bool hostClosed = false;
};

// Checks that the runtime starts empty, then runs the studio scene for kFrames frames and leaves a hook, a
// routine, a tween, a log sink and an open host channel behind for the runtime's end to clear.
void RunStudio(engine::Runtime& runtime, StudioRun& run) {
    EXPECT_EQ(engine::Time::time(), 0.0);
    EXPECT_EQ(engine::Time::unscaledTime(), 0.0);
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_EQ(runtime.hookCount(), 0);
    EXPECT_EQ(engine::RoutineScheduler::WaitingCount(), 0u);
    EXPECT_EQ(engine::Log::sinkCount(), 0);
    EXPECT_EQ(engine::Tweener::Count(), 0);
    EXPECT_EQ(engine::Renderer::screenOverlayCount(), 0);
    EXPECT_EQ(engine::SceneRegistry::Count(), 0);
    EXPECT_TRUE(engine::Lifecycle::Objects().empty());
    EXPECT_TRUE(engine::SceneManager::LoadedScenes().empty());
    EXPECT_FALSE(engine::HostChannel::IsOpen());
    EXPECT_FALSE(runtime.quitRequested());
    EXPECT_EQ(PlaybackController::instance(), nullptr);
    // A freshly constructed value serves as the yardstick, so the check still holds if the default
    // settings change.
    const engine::RenderSettings defaults;
    EXPECT_EQ(engine::RenderSettings::Current().fog, defaults.fog);
    EXPECT_EQ(engine::RenderSettings::Current().fogColor, defaults.fogColor);
    EXPECT_EQ(engine::RenderSettings::Current().ambientLight, defaults.ambientLight);

    engine::Log::SetConsoleEnabled(false);
    // The sink writes into the caller's StudioRun and stays registered on return, so that record
    // has to outlive the runtime.
    engine::Log::AddSink([&run](engine::LogLevel, std::string_view line) { run.logLines.emplace_back(line); });
    quorrix::RegisterScenes();
    ASSERT_TRUE(engine::SceneManager::LoadScene(quorrix::studioViewerSceneName));
    int hookRuns = 0;
    // The hook keeps a reference to the local counter and is still registered when this function
    // returns, so the caller must run no further frames on this runtime.
    runtime.AddHook(engine::FramePhase::Render, "frames seen", [&hookRuns] { ++hookRuns; });
    engine::RoutineScheduler::Start(WaitForever(), "forever");
    // A wait of 1000 seconds cannot finish in the one second run here, so the routine is still
    // pending at the end; the same goes for the tween's delay.
    engine::RoutineScheduler::Start(WaitLong(), "long");
    engine::Tweener::Delay(1000.0f, [] {});
    engine::SceneObject* receiver = engine::SceneObject::Create("Receiver");
    engine::HostChannel::Open(
        [&run](engine::HostTransport::LineHandler) { return std::make_unique<SilentHost>(run.hostClosed); }, *receiver);

    for (int i = 0; i < kFrames; ++i) runtime.RunFrame(kStep);

    EXPECT_EQ(hookRuns, kFrames);
    EXPECT_EQ(engine::Time::frameCount(), kFrames);
    // The clock adds up thirty steps of a fraction that binary cannot hold exactly, hence a
    // tolerance instead of equality.
    EXPECT_NEAR(engine::Time::time(), kFrames * kStep, 1e-9);
    ASSERT_NE(PlaybackController::instance(), nullptr) << "the studio scene came up";
    const std::vector<engine::Scene*> scenes = engine::SceneManager::LoadedScenes();
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]->name(), quorrix::studioViewerSceneName);
    // A lower bound, since the scene may have routines of its own waiting beside these two.
    EXPECT_GE(engine::RoutineScheduler::WaitingCount(), 2u) << "the routines left to the runtime's end";
    // Collected after the last frame, so objects created while the scene ran are included.
    for (const auto& object : engine::Lifecycle::Objects()) run.objects.emplace_back(object.get());
    EXPECT_GT(run.objects.size(), 1u);
}

TEST(RuntimeIsolationTest, TwoRuntimesInTurnEachRunTheStudioSceneFromAFreshStart) {
    StudioRun first;
    {
        engine::Runtime runtime;
        RunStudio(runtime, first);
    }
    EXPECT_TRUE(first.hostClosed) << "the runtime's end closes its host channel";
    for (const auto& object : first.objects) EXPECT_FALSE(object) << "every object ends with its runtime";

    // Between runtimes every frame system fails loudly; the log still writes to standard error.
    EXPECT_THROW(engine::Time::deltaTime(), std::logic_error);
    // These calls are static and take no runtime, so with none alive they have nothing to act on
    // and must throw instead of using leftovers.
    EXPECT_THROW(engine::FrameLoop::RunFrame(kStep), std::logic_error);
    EXPECT_THROW(engine::SceneManager::LoadScene(quorrix::studioViewerSceneName), std::logic_error);
    EXPECT_THROW(engine::Log::AddSink([](engine::LogLevel, std::string_view) {}), std::logic_error);
    EXPECT_NO_THROW(engine::Log::Info("between runtimes"));

    // Counted after the line logged between the runtimes, so the later comparison covers the
    // second run alone.
    const std::size_t firstLines = first.logLines.size();
    StudioRun second;
    {
        engine::Runtime runtime;
        RunStudio(runtime, second);
        // Both runs take the same steps and count at the same frame, so a leftover object would
        // make the second number larger.
        EXPECT_EQ(second.objects.size(), first.objects.size()) << "nothing of the first run is left in the second";
    }
    EXPECT_TRUE(second.hostClosed);
    EXPECT_EQ(first.logLines.size(), firstLines) << "the first runtime's sink went with it";
    // The line logged while no runtime was alive must not be held back and handed to the next
    // runtime's sink.
    for (const std::string& line : second.logLines) EXPECT_EQ(line.find("between runtimes"), std::string::npos);
}

}  // namespace
