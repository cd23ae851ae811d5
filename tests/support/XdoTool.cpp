#include "tests/support/XdoTool.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

std::vector<std::string> MouseMove(glm::ivec2 at) {
    return {"mousemove", std::to_string(at.x), std::to_string(at.y)};
}

}  // namespace

bool XdoTool::Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"xdotool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool XdoTool::MoveTo(glm::ivec2 at) { return Run(MouseMove(at)); }

bool XdoTool::Click(glm::ivec2 at) {
    if (!MoveTo(at)) return false;
    return Run({"click", "1"});
}

bool XdoTool::Press(glm::ivec2 from, glm::ivec2 to, int steps) {
    if (!MoveTo(from) || !Run({"mousedown", "1"})) return false;
    for (int i = 1; i <= steps; ++i) {
        // A person's drag takes a few frames; so does the program's drag threshold.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (!MoveTo(from + (to - from) * i / steps)) return false;
    }
    return true;
}

bool XdoTool::Release() { return Run({"mouseup", "1"}); }

bool XdoTool::Drag(glm::ivec2 from, glm::ivec2 to, int steps) { return Press(from, to, steps) && Release(); }

bool XdoTool::Key(const std::string& name) { return Run({"key", name}); }

bool XdoTool::PlaceWindow(const std::string& title, glm::ivec2 size) {
    return Run({"search", "--sync", "--name", "^" + title + "$", "windowsize", "--sync", "%1", std::to_string(size.x),
                std::to_string(size.y), "windowmove", "--sync", "%1", "0", "0"});
}

}  // namespace testing_support
