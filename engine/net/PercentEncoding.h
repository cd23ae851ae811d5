#pragma once

#include <string>
#include <string_view>

namespace engine {

// RFC 3986 percent-encoding: letters, digits and "-._~" stay, every other byte becomes %XX.
// Used for query values and URL-encoded form fields, so outside text cannot add parameters.
std::string PercentEncode(std::string_view text);

}  // namespace engine
