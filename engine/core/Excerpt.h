#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// `text` whole when it fits in `maxBytes`; else its start, cut at a UTF-8 character boundary, and a note of
// how many bytes were cut. For echoing text from outside without letting its size through.
std::string Excerpt(std::string_view text, std::size_t maxBytes);

}  // namespace engine
