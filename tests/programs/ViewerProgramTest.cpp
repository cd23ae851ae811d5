#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::string viewer = std::string(QUORRIX_BINARY_DIR) + "/programs/quorrix-viewer";

// quorrix-viewer as a child with a scripted host on its standard input and output; its log is read from
// standard error. No display is given: the viewer needs none.
class ViewerProcess {
public:
    explicit ViewerProcess(std::vector<std::string> args) {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        args.insert(args.begin(), viewer);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"QUORRIX_HOST_PACKAGE_ID=test.host", "QUORRIX_DATA_DIR=" + DataDir(),
                                        "HOME=" + DataDir()};
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, viewer.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        close(err[1]);
        input_ = in[1];
        output_ = out[0];
        log_ = err[0];
    }
    ~ViewerProcess() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {input_, output_, log_}) if (fd >= 0) close(fd);
    }

    bool started() const { return pid_ > 0; }
    void Send(const std::string& message, const std::string& arg) {
        SendLine(nlohmann::json{{"message", message}, {"arg", arg}}.dump());
    }
    void SendLine(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Reads the log until a line holds `text`; the lines before it are left in `passed`. The deadline only
    // guards against a hang.
    bool WaitForLog(const std::string& text) {
        passed.clear();
        for (std::string line;; passed.push_back(line)) {
            std::vector<std::string> read;
            if (!ReadLine(log_, read)) return false;
            line = read.back();
            if (line.find(text) != std::string::npos) return true;
        }
    }
    std::string NextCallLine() {
        std::vector<std::string> lines;
        return ReadLine(output_, lines) ? lines.back() : std::string();
    }
    int Stop() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> passed;

private:
    static std::string DataDir() { return ::testing::TempDir() + "quorrix-viewer-test"; }
    bool ReadLine(int fd, std::vector<std::string>& lines) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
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

    pid_t pid_ = -1;
    bool waited_ = false;
    int input_ = -1, output_ = -1, log_ = -1;
};

TEST(ViewerProgramTest, HelpListsTheOptions) {
    ViewerProcess help({"--help"});
    ASSERT_TRUE(help.started());
    std::string text;
    for (std::string line; !(line = help.NextCallLine()).empty();) text += line + "\n";
    for (const char* option : {"--host-socket", "--simulate-host", "--frames", "--help"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
    EXPECT_EQ(help.Stop(), 0);
}

TEST(ViewerProgramTest, AScriptedHostDrivesTheViewerThroughItsPipes) {
    ViewerProcess run({});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.WaitForLog("Scene loaded: hostedViewerWaiting")) << "the start scene moves on by itself";

    run.Send("PrewarmVisualizerMessageToUnity", "AR");
    run.Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio","scanId":"1"})");
    ASSERT_TRUE(run.WaitForLog("Scene loaded: visualizer_ARView")) << "the prewarmed scene, whatever the record says";
    EXPECT_TRUE(run.passed.empty());

    run.SendLine("{this is not json");
    run.Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio"})");
    ASSERT_TRUE(run.WaitForLog("Host input line 3 skipped: not valid JSON"));
    ASSERT_TRUE(run.WaitForLog("Scene loaded: visualizer_StudioDesktopAndMobile")) << "the line after a bad one works";

    // No studio controller is open in the placeholder scene: an update only overwrites the record, and
    // results are ignored. The unknown message marks the point by which all of them were handled.
    run.Send("UpdateVisualizerSettings", R"({"scanTitle":"Renamed"})");
    run.Send("renameScan", "maybe");
    run.Send("accessUpdate", "error");
    run.Send("marker", "");
    ASSERT_TRUE(run.WaitForLog("Host input line 8 skipped: unknown message 'marker'"));
    EXPECT_TRUE(run.passed.empty()) << run.passed.front();
    EXPECT_EQ(run.Stop(), 0) << "closing ends the program cleanly";
}

}  // namespace
