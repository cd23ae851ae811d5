#include "engine/core/Excerpt.h"

namespace engine {

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t end = maxBytes;
    // A continuation byte belongs to the character before it.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + " [" + std::to_string(text.size() - end) + " more bytes cut]";
}

}  // namespace engine
