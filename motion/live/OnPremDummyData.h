#pragma once

#include <vector>

#include "motion/live/PoseVector.h"

namespace quorrix {

// Recorded pose vectors, in recording order, shared by every stream that plays them.
struct OnPremDummyData {
    struct Results {
        PoseVector values;
    };
    std::vector<Results> results;

    void WipeResults() { results = {}; }
    void AddEntry(PoseVector values) { results.push_back({std::move(values)}); }
};

}  // namespace quorrix
