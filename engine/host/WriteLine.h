#pragma once

#include <string_view>

namespace engine {

// Writes `line` and a line end to a pipe or socket in full; throws HostCallError when the peer is gone.
void WriteLine(int fd, std::string_view line);

}  // namespace engine
