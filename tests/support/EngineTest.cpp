#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace testing_support {
namespace {

// What a test writes into the program's data and cache folders goes to a folder of the test process, removed
// when it ends, never into the home folder.
class ProcessDataFolders {
public:
    ProcessDataFolders() {
        std::error_code ignored;
        root_ = std::filesystem::temp_directory_path(ignored) / ("quorrix-test-" + std::to_string(getpid()));
        setenv("QUORRIX_DATA_DIR", (root_ / "data").c_str(), 0);
        setenv("QUORRIX_CACHE_DIR", (root_ / "cache").c_str(), 0);
    }
    ~ProcessDataFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ProcessDataFolders(const ProcessDataFolders&) = delete;
    ProcessDataFolders& operator=(const ProcessDataFolders&) = delete;

private:
    std::filesystem::path root_;
};

}  // namespace

void StepFrames(int frames, double seconds) {
    engine::Runtime& runtime = engine::Runtime::Current();
    for (int i = 0; i < frames; ++i) runtime.RunFrame(seconds);
}

void EngineTest::SetUp() {
    static ProcessDataFolders folders;
    runtime_ = std::make_unique<engine::Runtime>();
    engine::Log::SetConsoleEnabled(false);
    engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
}

// The runtime's end is part of the test: what its quit and destruction steps log is still captured.
void EngineTest::TearDown() { runtime_.reset(); }

bool EngineTest::Logged(const std::string& text) const {
    return std::any_of(logLines.begin(), logLines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace testing_support
