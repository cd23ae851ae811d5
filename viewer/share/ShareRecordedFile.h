#pragma once

#include <functional>
#include <string>

namespace quorrix {

// Hands a recorded file, with an empty message, to the host application when one is reached, else to the
// desktop's share sheet. `done` comes once it is handed over, after a failure is shown.
void ShareRecordedFile(const std::string& path, std::function<void()> done);

}  // namespace quorrix
