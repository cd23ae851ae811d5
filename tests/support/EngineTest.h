#pragma once

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Steps the running runtime's frame loop with a set time step: no sleeping, no wall clock.
void StepFrames(int frames, double seconds = 1.0 / 60.0);

// A fresh runtime per test, made in SetUp and ended in TearDown: no scenes, objects, routines, hooks or
// build order, time at zero, and every log line captured (and kept off the console).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    bool Logged(const std::string& text) const;
    engine::Runtime& runtime() { return *runtime_; }
    std::vector<std::string> logLines;

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testing_support
