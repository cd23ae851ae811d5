#pragma once

#include <string>
#include <utility>
#include <vector>

namespace program_test {

class ViewerProcess;

// A virtual X display of its own for a program under test: the wrapper to start the program with, then the
// display and its key taken over by this test process (screenshots, xdotool) for as long as this lives.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // xvfb-run with a screen of `screen` ("WIDTHxHEIGHTxDEPTH"), announcing its display on standard error.
    static std::vector<std::string> Wrapper(const std::string& screen = "1280x720x24");
    // Reads the announcement from the program's log, points DISPLAY and XAUTHORITY at that display and
    // tells the process which child is the program; false when no announcement came.
    bool Adopt(ViewerProcess& process);

private:
    std::vector<std::pair<std::string, std::string>> previous_;
    bool adopted_ = false;
};

}  // namespace program_test
