#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// How a child process ended.
struct ProcessResult {
    // The exit status; 128 + the signal number when a signal ended it; -1 when it never ran.
    int exitStatus = -1;
    // The last part of what it wrote to standard output and error (both on one pipe), kept for error messages.
    std::string outputTail;

    bool succeeded() const { return exitStatus == 0; }
};

// Runs programs with posix_spawn and an argument vector: no shell ever parses the arguments.
class ProcessLauncher {
public:
    // Runs `program` (a path; no search of PATH unless it has no slash) with `arguments` (argv[1..]) in
    // `workingFolder`, reads its output while it runs so that it never blocks on a full pipe, and waits for
    // it to exit. Fails when the program cannot be started or waited for.
    // With `stopRequested`, the program runs in a process group of its own, and once the check says so while
    // it runs, the whole group is ended (SIGTERM, then SIGKILL for what outlives a grace period).
    static Result<ProcessResult> Run(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::filesystem::path& workingFolder,
                                     const std::function<bool()>& stopRequested = {});
};

}  // namespace engine
