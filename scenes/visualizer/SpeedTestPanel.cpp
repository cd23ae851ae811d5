/*
 * Builds the speed test's button and its two result views, and wires them to an AISpeedTest on the
 * canvas's object. A press hides the last results, takes a rate from the simulated engine, stores
 * it on the test and then starts it. The engine is created once per panel and shared by all
 * presses.
 */
#include "scenes/visualizer/SpeedTestPanel.h"

#include <cmath>
#include <memory>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "motion/live/AISimulatedEngine.h"
#include "motion/live/AISpeedTest.h"
#include "scenes/parts/Widgets.h"

namespace quorrix {

using widgets::Box;

void BuildSpeedTestPanel(engine::Transform& canvas) {
    engine::Button& start = widgets::TextButton("StartAITestButton", canvas,
                                                Box::At({0.0f, 1.0f}, {24.0f, -96.0f}, {220.0f, 56.0f}), "Test speed");
    // The waiting and result groups share this box, so just one of them should be visible; both
    // start hidden.
    const Box panelBox = Box::At({1.0f, 1.0f}, {-24.0f, -24.0f}, {420.0f, 150.0f});

    engine::UiImage& loading = widgets::Image("LoadingGroup", canvas, panelBox, widgets::kPanelColor);
    widgets::Label("LoadingText", loading.transform(), Box::Fill(12.0f), "Measuring the speed of this device...");
    loading.sceneObject().SetActive(false);

    engine::UiImage& results = widgets::Image("ResultsGroup", canvas, panelBox, widgets::kPanelColor);
    engine::UiImage& rim = widgets::Image("Rim", results.transform(), Box::At({0.0f, 1.0f}, {16.0f, -16.0f}, {24.0f, 118.0f}),
                                          widgets::kQuietColor);
    engine::Text& fps = widgets::Label("FpsText", results.transform(), Box::At({0.0f, 1.0f}, {56.0f, -12.0f}, {340.0f, 44.0f}),
                                       "", {.fontSize = 32.0f, .horizontal = engine::HorizontalAlignment::Left});
    engine::Text& description =
        widgets::Label("Description", results.transform(), Box::At({0.0f, 1.0f}, {56.0f, -60.0f}, {348.0f, 80.0f}), "",
                       {.fontSize = 18.0f, .horizontal = engine::HorizontalAlignment::Left,
                        .vertical = engine::VerticalAlignment::Top});
    results.sceneObject().SetActive(false);

    auto* test = canvas.sceneObject().AddComponent<AISpeedTest>();
    test->loadingGroup = &loading.sceneObject();
    test->resultsGroup = &results.sceneObject();
    test->rim = &rim;
    test->fpsText = &fps;
    test->description = &description;
    test->startButton = &start;
    // The rate is the one the simulated engine measures on this device's frames.
    auto engine = std::make_shared<AISimulatedEngine>();
    // Done once at build time, so that it precedes any press.
    engine->Initialize();
    // The handler's copy of the shared pointer keeps the engine alive after this function returns.
    start.onClick.Subscribe(*test, [test, engine] {
        // Cleared first, so that the old verdict does not cover the waiting panel.
        test->resultsGroup->SetActive(false);
        // Rounded to the nearest whole rate, so 29.6 becomes 30, and stored before the test
        // starts.
        test->simulatedFps = static_cast<int>(std::lround(engine->ProcessFrame({})));
        test->StartAITest();
    });
}

}  // namespace quorrix
