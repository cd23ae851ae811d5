#include "tests/support/EngineTest.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"

#include <algorithm>

namespace testing_support {

void StepFrames(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) engine::FrameLoop::RunFrame(seconds);
}

void EngineTest::SetUp() {
    engine::Log::SetConsoleEnabled(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    engine::RoutineScheduler::Clear();
    engine::SceneManager::Reset();
    engine::SceneRegistry::Clear();
    engine::Time::Reset();
}

void EngineTest::TearDown() {
    engine::RoutineScheduler::Clear();
    engine::SceneManager::Reset();
    engine::SceneRegistry::Clear();
    engine::Time::Reset();
    engine::Log::RemoveSink(sink_);
    engine::Log::SetConsoleEnabled(true);
}

bool EngineTest::Logged(const std::string& text) const {
    return std::any_of(logLines.begin(), logLines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace testing_support
