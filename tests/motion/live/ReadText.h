#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace live_test {

// The whole file, or nothing when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace live_test
