/*
 * Runs small shell scripts through the launcher and checks the exit status, the kept end of the
 * output, and the error given when nothing could be run. The last test also passes a stop
 * callback, which the launcher asks while the program runs, and follows the script's child through
 * /proc to see that it ended too.
 */
#include "engine/os/ProcessLauncher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "launcher-XXXXXX").string();
    // mkdtemp returns a pointer into the pattern; the returned path copies the text before the
    // pattern is destroyed.
    return mkdtemp(pattern.data());
}

TEST(ProcessLauncherTest, PassesEachArgumentUnsplitAndRunsInTheWorkingFolder) {
    const std::filesystem::path folder = MakeTempFolder();
    // Shell metacharacters and spaces reach the program as plain text.
    const auto run = engine::ProcessLauncher::Run(
        "/bin/sh", {"-c", "pwd; printf '[%s]' \"$@\"", "sh", "a b", "$(touch x)", ";rm -rf y"}, folder);
    ASSERT_TRUE(run) << run.error();
    const engine::ProcessResult& result = *run;
    EXPECT_TRUE(result.succeeded());
    // The "sh" after the script becomes $0, so "$@" holds the three arguments behind it and printf
    // puts each in its own brackets. An argument split at its space would show as [a][b].
    EXPECT_EQ(result.outputTail,
              std::filesystem::canonical(folder).string() + "\n[a b][$(touch x)][;rm -rf y]");
    // The file would be here if a shell had run the $(touch x) argument.
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));
    std::filesystem::remove_all(folder);
}

TEST(ProcessLauncherTest, ReportsTheExitStatusAndKeepsOnlyTheOutputTail) {
    // More output than a pipe holds: the launcher must keep reading while it waits.
    const auto run = engine::ProcessLauncher::Run(
        "/bin/sh", {"-c", "head -c 300000 /dev/zero | tr '\\0' a; echo failed >&2; exit 7"},
        std::filesystem::temp_directory_path());
    ASSERT_TRUE(run) << run.error();
    const engine::ProcessResult& result = *run;
    EXPECT_EQ(result.exitStatus, 7);
    EXPECT_FALSE(result.succeeded());
    // The script writes 300000 letters and then "failed", of which at most 4096 bytes may be kept.
    EXPECT_LE(result.outputTail.size(), 4096u);
    // The last seven bytes come from standard error, so both streams end up in the same tail and
    // the cut is made at the front.
    EXPECT_EQ(result.outputTail.substr(result.outputTail.size() - 7), "failed\n");
}

TEST(ProcessLauncherTest, ASignalEndsWith128PlusItsNumber) {
    const auto result =
        engine::ProcessLauncher::Run("/bin/sh", {"-c", "kill -TERM $$"}, std::filesystem::temp_directory_path());
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->exitStatus, 128 + 15);
}

TEST(ProcessLauncherTest, AMissingProgramOrFolderIsReportedNotRun) {
    const auto missingProgram =
        engine::ProcessLauncher::Run("/nonexistent/program", {}, std::filesystem::temp_directory_path());
    // Neither case yields a result with an exit status: the launcher returns an error, which for a
    // program names its path.
    EXPECT_FALSE(missingProgram);
    EXPECT_NE(missingProgram.error().find("/nonexistent/program"), std::string::npos);

    const auto missingFolder = engine::ProcessLauncher::Run("/bin/true", {}, "/nonexistent/folder");
    EXPECT_FALSE(missingFolder);
}

TEST(ProcessLauncherTest, AStopRequestEndsTheProgramAndWhatItStarted) {
    const std::filesystem::path folder = MakeTempFolder();
    // The shell starts a long child, writes the child's number, and would then wait for it.
    const auto run = engine::ProcessLauncher::Run(
        "/bin/sh", {"-c", "sleep 20 & echo $! > child.pid; wait; touch finished"}, folder,
        [&] {
            // While the file is missing, file_size returns the largest value and sets the error,
            // so the size alone would pass as ready. A size of 0 means that the shell has created
            // the file but not yet written the number.
            std::error_code ignored;
            return std::filesystem::file_size(folder / "child.pid", ignored) > 0 && !ignored;
        });
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->exitStatus, 128 + SIGTERM);
    // The script touches this file only after its wait, so its absence shows that the shell was
    // ended before it got there.
    EXPECT_FALSE(std::filesystem::exists(folder / "finished"));
    std::ifstream pidFile(folder / "child.pid");
    int child = 0;
    pidFile >> child;
    ASSERT_GT(child, 0);
    // The child was signalled with its group: it ends (or stays a zombie until its new parent reaps it)
    // as soon as the system lets it run.
    const auto alive = [child] {
        // The line starts with the number, the name and the state. Once the process is gone the
        // file cannot be read, which counts as not alive.
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string pid, name, state;
        return static_cast<bool>(stat >> pid >> name >> state) && state != "Z" && state != "X";
    };
    // 500 checks of 10 ms make about five seconds, well short of the child's 20, so a child found
    // ended did not simply finish its sleep.
    for (int check = 0; check < 500 && alive(); ++check) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(alive());
    std::filesystem::remove_all(folder);
}

}  // namespace
