/*
 * Runs the viewer inside a virtual display and blocks on its log after starting it and after
 * switching scenes, so the next step meets a program that is ready. Start creates the process that
 * SwitchToStudio dereferences, so it must come first.
 */
#include "tests/programs/StudioWindow.h"

#include <gtest/gtest.h>

namespace program_test {

StudioWindow::~StudioWindow() {
    // The program goes before its display is given back.
    viewer_.reset();
}

void StudioWindow::Start(glm::ivec2 size, std::vector<std::string> environment, std::vector<std::string> args) {
    // A size of 1280 by 720 becomes "1280x720x24".
    const std::string screen = std::to_string(size.x) + "x" + std::to_string(size.y) + "x24";
    viewer_ = std::make_unique<ViewerProcess>(std::move(args), VirtualDisplay::Wrapper(screen),
                                           std::move(environment));
    ASSERT_TRUE(viewer_->started());
    ASSERT_TRUE(display_.Adopt(*viewer_)) << viewer_->matched;
    ASSERT_TRUE(viewer_->WaitForLog("Scene loaded: hostedViewerWaiting"));
}

void StudioWindow::SwitchToStudio(const nlohmann::json& record) {
    viewer_->Send("SwitchToVisualizerMessageToUnity", record.dump());
    ASSERT_TRUE(viewer_->WaitForLog("OnPlacedARContent()"));
}

}  // namespace program_test
