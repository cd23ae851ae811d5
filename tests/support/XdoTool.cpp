/*
 * Drives the display by starting one xdotool process per action and waiting for it to end. The
 * single actions build an argument list and hand it to Run, which owns the process and the pipe.
 * Press and Drag are sequences of such actions that stop at the first one that fails.
 */
#include "tests/support/XdoTool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

std::vector<std::string> MouseMove(glm::ivec2 at) {
    return {"mousemove", std::to_string(at.x), std::to_string(at.y)};
}

}  // namespace

bool XdoTool::Run(const std::vector<std::string>& arguments, std::string* output) {
    std::vector<std::string> words{"xdotool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, which must not change before the spawn; the
    // list has to end in a null pointer.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        if (pipe(pipeEnds) != 0) return false;
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    }
    pid_t pid = -1;
    const bool spawned = posix_spawnp(&pid, "xdotool", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        // The parent must give up its write end first, or the read below would never meet the end
        // of the output.
        close(pipeEnds[1]);
        char buffer[256];
        // Read to the end before waiting, so a child with more output than the pipe holds is not
        // stuck.
        for (ssize_t n; spawned && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output->append(buffer, n);
        close(pipeEnds[0]);
    }
    if (!spawned) return false;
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
        // Multiplying before dividing makes the last step land exactly on `to`: from 0 to 100 in 8
        // steps gives 12, 25, 37 and so on to 100.
        if (!MoveTo(from + (to - from) * i / steps)) return false;
    }
    return true;
}

bool XdoTool::Release() { return Run({"mouseup", "1"}); }

bool XdoTool::Drag(glm::ivec2 from, glm::ivec2 to, int steps) { return Press(from, to, steps) && Release(); }

bool XdoTool::Key(const std::string& name) { return Run({"key", name}); }

bool XdoTool::Type(const std::string& text) { return Run({"type", "--delay", "30", text}); }

bool XdoTool::PlaceWindow(const std::string& title, glm::ivec2 size) {
    // The anchors ask for the full title, and %1 is the first window the search found.
    return Run({"search", "--sync", "--name", "^" + title + "$", "windowsize", "--sync", "%1", std::to_string(size.x),
                std::to_string(size.y), "windowmove", "--sync", "%1", "0", "0"});
}

}  // namespace testing_support
