#pragma once

namespace quorrix {

// The state a my-scenes cell shows for its scan.
enum class SceneStatus { Processing = 0, Failed = 1, Available = 2, Scan = 3 };

}  // namespace quorrix
