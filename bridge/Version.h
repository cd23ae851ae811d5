#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace quorrix {

// A version number of two to four parts, major.minor[.build[.revision]]. A part not given is -1, so it
// orders below 0: 3.0 < 3.0.0.
struct Version {
    int major = 0;
    int minor = 0;
    int build = -1;
    int revision = -1;

    // Fails when the text is not two to four dot-separated whole numbers.
    static engine::Result<Version> Parse(std::string_view text);
    std::string ToString() const;

    auto operator<=>(const Version&) const = default;
};

}  // namespace quorrix
