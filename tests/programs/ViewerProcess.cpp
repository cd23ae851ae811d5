/*
 * Spawns a program with its three standard streams on pipes and talks to it by lines. Messages go
 * to its input as JSON, call lines come back from its output, and log lines come from its error
 * stream. The waiting calls share ReadLine, and what they read is consumed, so each wait continues
 * where the last one stopped. Stop ends the program and reports its exit code; the destructor
 * kills whatever Stop has not already collected.
 */
#include "tests/programs/ViewerProcess.h"

#include "tests/support/SanitizerEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace program_test {

const std::string& ViewerProcess::Program() {
    static const std::string viewer = std::string(QUORRIX_BINARY_DIR) + "/programs/quorrix-viewer";
    return viewer;
}

namespace {

// The data folder goes when the test process ends.
class DataDirRemoval : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(ViewerProcess::DataDir(), ignored);
    }
};

// Registered during static initialization, before the tests run; GoogleTest takes ownership of the
// object.
[[maybe_unused]] ::testing::Environment* const dataDirRemoval = ::testing::AddGlobalTestEnvironment(new DataDirRemoval);

}  // namespace

// One data folder per test process: ctest runs the cases side by side.
std::string ViewerProcess::DataDir() { return ::testing::TempDir() + "quorrix-viewer-test-" + std::to_string(getpid()); }

ViewerProcess::ViewerProcess(std::vector<std::string> args, std::vector<std::string> wrapper,
                             std::vector<std::string> environment, std::string program) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies onto 0, 1 and 2 must precede the closes, which drop the child's original pipe
    // ends.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child lead a new group whose id is its pid, so the destructor can signal a
    // wrapper and its children together.
    posix_spawnattr_setpgroup(&attributes, 0);

    // The program goes in first and the wrapper before it, giving wrapper, program, arguments.
    // posix_spawn does not search PATH, so the first element must be a usable path.
    args.insert(args.begin(), std::move(program));
    args.insert(args.begin(), wrapper.begin(), wrapper.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const char* path = std::getenv("PATH");
    std::vector<std::string> env = std::move(environment);
    const auto given = [&env](const std::string& entry) {
        // The name keeps its "=", so "HOME=" matches "HOME=/x" but not "HOMEDIR=/x". A caller's
        // entry thus replaces the default of the same name.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(env.begin(), env.end(), [&name](const std::string& e) { return e.starts_with(name); });
    };
    for (std::string entry : std::vector<std::string>{"QUORRIX_HOST_PACKAGE_ID=test.host", "QUORRIX_DATA_DIR=" + DataDir(),
                                                      "HOME=" + DataDir(), "SDL_AUDIODRIVER=dummy",
                                                      "MESA_SHADER_CACHE_DISABLE=true",
                                                      std::string("PATH=") + (path ? path : "/usr/bin:/bin")})
        if (!given(entry)) env.push_back(std::move(entry));
    for (std::string& entry : testing_support::SanitizerEnvironment()) env.push_back(std::move(entry));
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv.front(), &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copies of the child's ends closed, reads can reach end of file once the
    // child side has closed them too.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    output_ = out[0];
    log_ = err[0];
}

ViewerProcess::~ViewerProcess() {
    if (pid_ > 0 && !waited_) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {input_, output_, log_})
        if (fd >= 0) close(fd);
}

void ViewerProcess::Send(const std::string& message, const std::string& arg) {
    // Compact JSON escapes line breaks inside strings, so a message stays on one line.
    SendLine(nlohmann::json{{"message", message}, {"arg", arg}}.dump());
}

void ViewerProcess::SendLine(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// Lines before the match collect in `passed` and the matching one goes to `matched`: for "a", "b",
// "ready" and the text "read", `passed` holds "a" and "b". The time limit applies to each line,
// not the whole wait.
bool ViewerProcess::WaitForLog(const std::string& text) {
    passed.clear();
    for (std::string line;; passed.push_back(line)) {
        std::vector<std::string> read;
        if (!ReadLine(log_, read)) return false;
        line = read.back();
        if (line.find(text) != std::string::npos) {
            matched = line;
            return true;
        }
    }
}

std::string ViewerProcess::NextCallLine() {
    std::vector<std::string> lines;
    return ReadLine(output_, lines) ? lines.back() : std::string();
}

// A zero poll timeout takes what is already there without waiting, so the text may end in
// mid-line.
std::string ViewerProcess::PendingLog() {
    std::string text;
    pollfd p{log_, POLLIN, 0};
    char buffer[4096];
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
        const ssize_t n = read(log_, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

int ViewerProcess::Stop() {
    // With a wrapper, the viewer can have its own pid, but the direct child is the one to wait
    // for.
    kill(viewerPid_ > 0 ? viewerPid_ : pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    // Death by a signal gives -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ViewerProcess::ReadLine(int fd, std::vector<std::string>& lines) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        // Reading one byte at a time leaves everything after the newline in the pipe for the next
        // reader, PendingLog included.
        char c = 0;
        if (read(fd, &c, 1) != 1) return false;
        if (c == '\n') {
            lines.push_back(line);
            return true;
        }
        line += c;
    }
    return false;
}

}  // namespace program_test
