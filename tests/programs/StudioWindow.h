#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/programs/ViewerProcess.h"
#include "tests/programs/VirtualDisplay.h"

namespace program_test {

// quorrix-viewer in a window of its own virtual display with the scripted host on its channel. While it
// runs, this process's DISPLAY and XAUTHORITY name that display, so screenshots and xdotool reach it.
class StudioWindow {
public:
    StudioWindow() = default;
    ~StudioWindow();
    StudioWindow(const StudioWindow&) = delete;
    StudioWindow& operator=(const StudioWindow&) = delete;

    // Starts the viewer on a screen of `size` and waits for its waiting scene (fatal failures on the way);
    // `environment` entries ("NAME=value") are the viewer's settings beyond the ones every child gets, `args`
    // its command line.
    void Start(glm::ivec2 size, std::vector<std::string> environment = {}, std::vector<std::string> args = {});
    // Sends the switch to the studio with `record` and waits until the content is placed.
    void SwitchToStudio(const nlohmann::json& record);

    ViewerProcess& viewer() { return *viewer_; }

private:
    // Declared first so that it outlives the program.
    VirtualDisplay display_;
    std::unique_ptr<ViewerProcess> viewer_;
};

}  // namespace program_test
