// The explore page of the app scrolled through 10,000 scans, headless at the phone window's size (400 x 800)
// with the interface drawn, each frame moving the list by a little over a third of a row, beside the same
// page standing still; and the cell views the list made, which must stay a screenful and a few. The scans
// come from the tests' fake service, previews included, so a row that comes into view fetches its preview.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "api/QuorrixAPIRouter.h"
#include "app/NavigationController.h"
#include "app/feeds/ExploreMobileList.h"
#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/net/WebClient.h"
#include "engine/render/Display.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRenderer.h"
#include "scenes/app/BuildOrder.h"
#include "tests/support/FakeService.h"

namespace {

constexpr int kScans = 10000;
constexpr double kStep = 1.0 / 60.0;

// Frames until the condition holds, sleeping on the sockets between them; false after a minute.
bool RunUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::FrameLoop::RunFrame(kStep);
        engine::WebClient::Shared().WaitForActivity(std::chrono::milliseconds(2));
    }
    return true;
}

void ExplorePage(benchmark::State& state, bool scrolling) {
    testing_support::FakeService service;
    service.SetPageSize(500);
    service.AddFeedScans("dancer", kScans);
    engine::Runtime runtime;
    engine::Log::SetConsoleEnabled(false);
    engine::DisplayOptions window;
    window.headless = true;
    window.width = 400;
    window.height = 800;
    std::unique_ptr<engine::Display> display = engine::Display::Open(window);
    engine::UiRenderer::EnsureRegistered();
    runtime.SetDisplay(display.get());
    engine::WebClient::Shared().SetCaBundle(service.CaBundle().string());

    quorrix::QuorrixAPISettings settings;
    settings.backend = quorrix::BackendSetting::Production;
    settings.domain = service.Host() + "/";
    auto router = std::make_shared<quorrix::QuorrixAPIRouter>(settings);
    quorrix::RegisterAppScenes(router);
    engine::SceneManager::LoadScene(0);
    engine::FrameLoop::RunFrame(kStep);

    std::string login;
    router->SendLoginRequest("tester", "tester-password", {}, [&login](const engine::WebRequest& r) { login = r.Text(); });
    if (!RunUntil([&] { return !login.empty(); })) return state.SkipWithError("no login");
    router->SetLoggedUser(*engine::FromJson<quorrix::UserInfo>(login));
    engine::FindObjectOfType<quorrix::NavigationController>(true)->SetMainCanvasActive(true);
    auto* list = engine::FindObjectOfType<quorrix::ExploreMobileList>(true);
    list->Initialize();
    if (!RunUntil([&] { return list->Data().size() >= kScans && !list->LoadingPage(); }))
        return state.SkipWithError("the feed never filled");
    for (int i = 0; i < 10; ++i) engine::FrameLoop::RunFrame(kStep);

    float position = 0.0f;
    for (auto _ : state) {
        if (scrolling) {
            position += 0.37f * 210.0f;
            if (position > list->scroller->ScrollSize()) position = 0.0f;
            list->scroller->SetScrollPosition(position);
        }
        engine::FrameLoop::RunFrame(kStep);
    }
    state.counters["cells_created"] = list->scroller->CreatedCellCount();
    state.counters["cells_listed"] = list->scroller->NumberOfCells();
    engine::FrameLoop::Shutdown();
}

// Reference: the same page, filled, standing still.
void ExplorePageStill(benchmark::State& state) { ExplorePage(state, false); }
void ExplorePageScrolling(benchmark::State& state) { ExplorePage(state, true); }

}  // namespace

BENCHMARK(ExplorePageStill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExplorePageScrolling)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
