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
    // A release tag as the AI writes it: one leading "v" is a prefix and everything from the first "-" a
    // pre-release label, so "v3.0.0-rc1" is 3.0.0. (Dropping the first character whenever a "v" appears
    // anywhere would read "3.0.0-dev" and "v3.0.0-rc1" as unparsable, hence as 1.0.0 and the wrong rig.)
    static engine::Result<Version> ParseTag(std::string_view text);
    // The version of a scan's AI; 1.0.0, with a warning, when the text is empty or no tag.
    static Version FromAIVersionText(std::string_view text);
    std::string ToString() const;

    auto operator<=>(const Version&) const = default;
};

}  // namespace quorrix
