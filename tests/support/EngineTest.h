#pragma once

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

// Steps the real frame loop with a set time step: no sleeping, no wall clock.
void StepFrames(int frames, double seconds = 1.0 / 60.0);

// A fresh engine per test: no scenes, objects, routines or registered scene builders, time at zero,
// and every log line captured.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    bool Logged(const std::string& text) const;
    std::vector<std::string> logLines;

private:
    int sink_ = 0;
};

}  // namespace testing_support
