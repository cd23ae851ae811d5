#include "tests/programs/StudioWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace program_test {

StudioWindow::~StudioWindow() {
    viewer_.reset();
    unsetenv("DISPLAY");
    unsetenv("XAUTHORITY");
    for (const auto& [name, value] : previous_) setenv(name.c_str(), value.c_str(), 1);
}

void StudioWindow::Start(glm::ivec2 size) {
    const std::string screen = "-screen 0 " + std::to_string(size.x) + "x" + std::to_string(size.y) + "x24";
    viewer_ = std::make_unique<ViewerProcess>(
        std::vector<std::string>{},
        std::vector<std::string>{"/usr/bin/xvfb-run", "-a", "-s", screen, "/bin/sh", "-c",
                                 "echo \"display $DISPLAY $XAUTHORITY $$\" >&2; exec \"$0\" \"$@\""});
    ASSERT_TRUE(viewer_->started());
    ASSERT_TRUE(viewer_->WaitForLog("display "));
    // "display <DISPLAY> <XAUTHORITY> <pid>": the screenshots need the display and its key; the shell's
    // process becomes the viewer's.
    std::istringstream words(viewer_->matched);
    std::string word, display, authority;
    pid_t pid = -1;
    ASSERT_TRUE(words >> word >> display >> authority >> pid) << viewer_->matched;
    for (const char* name : {"DISPLAY", "XAUTHORITY"})
        if (const char* before = std::getenv(name)) previous_.emplace_back(name, before);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XAUTHORITY", authority.c_str(), 1);
    viewer_->SetViewerPid(pid);
    ASSERT_TRUE(viewer_->WaitForLog("Scene loaded: hostedViewerWaiting"));
}

void StudioWindow::SwitchToStudio(const nlohmann::json& record) {
    viewer_->Send("SwitchToVisualizerMessageToUnity", record.dump());
    ASSERT_TRUE(viewer_->WaitForLog("OnPlacedARContent()"));
}

}  // namespace program_test
