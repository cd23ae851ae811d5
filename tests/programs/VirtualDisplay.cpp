/*
 * Runs a program under its own X server and lends that display to the test process. The child must
 * be started with the wrapper before it is adopted, because adopting waits for the line the
 * wrapper's shell logs. The destructor puts the environment back.
 */
#include "tests/programs/VirtualDisplay.h"

#include "tests/programs/ViewerProcess.h"

#include <cstdlib>
#include <sstream>

namespace program_test {

std::vector<std::string> VirtualDisplay::Wrapper(const std::string& screen) {
    // The first word after the script becomes $0 and the others $@.
    return {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 " + screen, "/bin/sh", "-c",
            "echo \"display $DISPLAY $XAUTHORITY $$\" >&2; exec \"$0\" \"$@\""};
}

bool VirtualDisplay::Adopt(ViewerProcess& process) {
    if (!process.WaitForLog("display ")) return false;
    // "display <DISPLAY> <XAUTHORITY> <pid>": the shell's process becomes the program's.
    std::istringstream words(process.matched);
    std::string word, display, authority;
    pid_t pid = -1;
    if (!(words >> word >> display >> authority >> pid)) return false;
    // Saved once, so a second adoption cannot record the virtual display as the earlier value.
    if (!adopted_) {
        for (const char* name : {"DISPLAY", "XAUTHORITY"})
            if (const char* before = std::getenv(name)) previous_.emplace_back(name, before);
    }
    adopted_ = true;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XAUTHORITY", authority.c_str(), 1);
    process.SetViewerPid(pid);
    return true;
}

VirtualDisplay::~VirtualDisplay() {
    if (!adopted_) return;
    unsetenv("DISPLAY");
    unsetenv("XAUTHORITY");
    for (const auto& [name, value] : previous_) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace program_test
