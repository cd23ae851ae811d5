#pragma once

#include <cstdint>

namespace quorrix {

// The skeleton generation of a scan, shared by the settings record and the retargeters.
enum class RigType : std::int32_t { Legacy = 0, Gen2 = 1, Gen3 = 2, Gen3x1 = 3 };

}  // namespace quorrix
