/*
 * Starts a child with its output on a pipe, drains that pipe while keeping only the newest bytes,
 * then collects the exit status. The order matters: the parent drops its write end right after the
 * spawn and reads before it waits, so a talkative child cannot stall on a full pipe. With a stop
 * check both loops wake at intervals to ask it; without one they block. Once a stop is asked for,
 * reading ends and the wait loop runs the grace period.
 */
#include "engine/os/ProcessLauncher.h"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {

constexpr std::size_t kOutputTailBytes = 4096;
// How often a stop check is asked while the program runs, and how many asks it gets to end on SIGTERM.
constexpr int kStopCheckMilliseconds = 100;
// With a pause of 100 ms after each check, 30 checks give about 3 seconds before SIGKILL.
constexpr int kGraceChecks = 30;

// Ties init to destroy so that each way out of Run frees the attributes; copying is off because
// two copies would destroy the same object.
class SpawnAttributes {
public:
    SpawnAttributes() { posix_spawnattr_init(&attributes_); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

void KeepTail(std::string& tail, const char* data, std::size_t size) {
    tail.append(data, size);
    // 4000 bytes held plus 200 new ones make 4200, so the oldest 104 go.
    if (tail.size() > kOutputTailBytes) tail.erase(0, tail.size() - kOutputTailBytes);
}

}  // namespace

Result<ProcessResult> ProcessLauncher::Run(const std::string& program, const std::vector<std::string>& arguments,
                                           const std::filesystem::path& workingFolder,
                                           const std::function<bool()>& stopRequested) {
    int pipeEnds[2];
    // Close-on-exec keeps both original ends out of the child; the dup2 copies made below do not
    // carry the flag and survive.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return Fail(std::string("cannot make a pipe: ") + std::strerror(errno));

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(actions.get(), workingFolder.c_str());
    // Its own group, so that ending it also ends what it started (a shell script's ffmpeg).
    SpawnAttributes attributes;
    if (stopRequested) {
        posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child's own pid the group id, which is what lets kill(-pid) reach the
        // whole group.
        posix_spawnattr_setpgroup(attributes.get(), 0);
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ);
    // While the parent still held this end, read would never report the end of the output.
    close(pipeEnds[1]);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    if (spawned != 0) {
        close(pipeEnds[0]);
        return Fail("cannot start " + program + ": " + std::strerror(spawned));
    }

    bool ending = false;
    const auto askToStop = [&] {
        // Once the check has said stop it is not called again, and SIGTERM goes out a single time.
        if (ending || !stopRequested || !stopRequested()) return;
        ending = true;
        kill(-pid, SIGTERM);
    };

    ProcessResult result;
    char buffer[4096];
    pollfd output{pipeEnds[0], POLLIN, 0};
    while (!ending) {
        const int ready = poll(&output, 1, stopRequested ? kStopCheckMilliseconds : -1);
        if (ready > 0) {
            const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
            if (got > 0) KeepTail(result.outputTail, buffer, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR) break;
        } else if (ready < 0 && errno != EINTR) {
            break;
        }
        askToStop();
    }
    close(pipeEnds[0]);

    int status = 0;
    for (int graceChecks = 0;;) {
        // WNOHANG gives 0 while the child runs, which leaves room to ask the stop check; without a
        // check the wait simply blocks.
        const pid_t waited = waitpid(pid, &status, stopRequested ? WNOHANG : 0);
        if (waited == pid) break;
        if (waited < 0) {
            if (errno == EINTR) continue;
            return Fail(std::string("cannot wait for ") + program + ": " + std::strerror(errno));
        }
        askToStop();
        if (ending && ++graceChecks == kGraceChecks) kill(-pid, SIGKILL);
        poll(nullptr, 0, kStopCheckMilliseconds);
    }
    // Nothing of an ended group stays behind its leader.
    if (ending) kill(-pid, SIGKILL);
    // A child ended by SIGKILL, signal 9, reports 137.
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
    return result;
}

}  // namespace engine
