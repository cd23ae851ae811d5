#pragma once

#include <string>
#include <vector>

#include "common/RigType.h"

namespace quorrix {

// The AI output keys in on-premises order, legs first; an empty entry is a position without a joint. The Gen3
// table without its empty entries is the joint order of a pose vector.
struct OnPremKeyTables {
    static std::vector<std::string> gen30Keys();
    static std::vector<std::string> gen31Keys();

    // The key's position in the reader-order table of the generation, which names its bone; -1 for an empty or
    // unknown key.
    static int ReaderPosition(const std::string& key, RigType type);
};

}  // namespace quorrix
