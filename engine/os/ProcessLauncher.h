#pragma once

#include <filesystem>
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
    static Result<ProcessResult> Run(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::filesystem::path& workingFolder);
};

}  // namespace engine
