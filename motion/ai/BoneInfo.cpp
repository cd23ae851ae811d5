/*
 * Turns one comma-separated group of text into a frame value and appends it to a key's list. Each
 * part that is kept is trimmed, given the decimal mark the caller asks for and read as a number;
 * the count of parts then decides between a translation and a rotation.
 */
#include "motion/ai/BoneInfo.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>

namespace quorrix {
namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A decimal number in the process's current number format; anything else, and what is not finite, is 0.
float ParseNumber(std::string text) {
    // std::from_chars reads only a point, so the locale's own mark is turned into one first. The
    // commaDecimals flag has to agree with the locale: 0.5 becomes 0,5, which reads as 0.5 under a
    // comma locale but as 0 under a point.
    const char separator = *std::localeconv()->decimal_point;
    if (separator != '.') {
        for (char& c : text) {
            if (c == '.') return 0.0f;  // not a number in a format that uses another separator
            if (c == separator) c = '.';
        }
    }
    std::string_view digits = text;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Leftover characters count as failure too, so 1.5x is 0, not 1.5.
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return 0.0f;
    return value;
}

}  // namespace

std::string BoneInfo::BoneValue::NumberText(std::string_view part, bool commaDecimals) {
    std::string text(Trimmed(part));
    if (commaDecimals)
        for (char& c : text)
            if (c == '.') c = ',';
    return text;
}

engine::Result<BoneInfo::BoneValue> BoneInfo::BoneValue::Parse(std::string_view raw, bool isRightHanded,
                                                                bool commaDecimals) {
    // Only the first four numbers are kept; the rest are counted, never stored.
    std::array<float, 4> numbers{};
    std::size_t parts = 0;
    for (std::size_t from = 0;; ++parts) {
        const std::size_t comma = raw.find(',', from);
        const std::string_view part = raw.substr(from, comma == std::string_view::npos ? raw.size() - from : comma - from);
        if (parts < numbers.size()) numbers[parts] = ParseNumber(NumberText(part, commaDecimals));
        if (comma == std::string_view::npos) {
            // The last part has no comma after it and is counted here. A closing comma adds an
            // empty part: "1,2,3," counts as four and becomes a rotation ending in 0.
            ++parts;
            break;
        }
        from = comma + 1;
    }
    if (parts < 3)
        return engine::Fail("A group of the AI output holds " + std::to_string(parts) +
                            " numbers, at least three are needed: [" + std::string(raw.substr(0, 64)) + "]");

    BoneValue value;
    value.raw = std::string(raw);
    value.isVector3 = parts < 4;
    // A translation is returned unmirrored; AISkeleton flips the root's x itself when it moves.
    if (value.isVector3) {
        value.vector3 = {numbers[0], numbers[1], numbers[2]};
        return value;
    }
    if (isRightHanded) {
        numbers[2] = -numbers[2];
        numbers[3] = -numbers[3];
    }
    value.quaternion = glm::quat(numbers[0], numbers[1], numbers[2], numbers[3]);
    return value;
}

engine::Status BoneInfo::AddValue(std::string_view raw, bool isRightHanded, bool commaDecimals) {
    auto value = BoneValue::Parse(raw, isRightHanded, commaDecimals);
    // A rejected group adds nothing to the list.
    if (!value) return engine::Fail(value.error());
    values_.push_back(std::move(*value));
    return {};
}

}  // namespace quorrix
