#include "tests/support/EngineTest.h"

#include <algorithm>

namespace testing_support {

void StepFrames(int frames, double seconds) {
    engine::Runtime& runtime = engine::Runtime::Current();
    for (int i = 0; i < frames; ++i) runtime.RunFrame(seconds);
}

void EngineTest::SetUp() {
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
