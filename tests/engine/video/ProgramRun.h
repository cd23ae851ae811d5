#pragma once

#include <array>
#include <cstdio>
#include <string>

namespace engine::test {

// Quotes a path made by the test for the shell.
inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a command line, returns its standard output; `ok` tells whether it exited with 0.
inline std::string RunProgram(const std::string& command, bool& ok) {
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        ok = false;
        return output;
    }
    std::array<char, 4096> buffer{};
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), read);
    ok = pclose(pipe) == 0;
    return output;
}

}  // namespace engine::test
