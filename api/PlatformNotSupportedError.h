#pragma once

#include <stdexcept>

namespace quorrix {

// Raised where a platform-specific answer has no value for the running platform.
class PlatformNotSupportedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quorrix
