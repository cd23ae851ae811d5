#pragma once

namespace quorrix {

// Which deployment of the service the client talks to.
enum class BackendSetting { Test = 0, Production = 1 };

}  // namespace quorrix
