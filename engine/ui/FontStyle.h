/*
 * Combines bold (bit 0) and italic (bit 1) into one enum value.
 */
#pragma once

namespace engine {

enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

inline FontStyle StyleOf(bool bold, bool italic) {
    return static_cast<FontStyle>((bold ? 1 : 0) | (italic ? 2 : 0));
}

}  // namespace engine
