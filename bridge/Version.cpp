/*
 * Turns version texts into comparable numbers and back. ParseTag strips the decoration of a
 * release tag and leaves the rest to Parse, which reports failure in its result; FromAIVersionText
 * turns such a failure into a logged warning and a fallback version, so its callers get a usable
 * value.
 */
#include "bridge/Version.h"

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/WholeNumber.h"

#include <optional>
#include <vector>

namespace quorrix {
namespace {

// Texts quoted in a warning are cut to this much: a version is short, whatever was sent.
constexpr std::size_t kQuotedBytes = 256;

std::optional<int> ParsePart(std::string_view part) {
    // Negative numbers are refused because -1 marks a part that was not given.
    const std::optional<int> value = engine::ParseWholeNumber<int>(part);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

}  // namespace

engine::Result<Version> Version::Parse(std::string_view text) {
    std::vector<std::string_view> parts;
    // An empty piece is kept as a part, so "3..1" splits into "3", "" and "1" rather than passing
    // as 3.1.
    for (std::size_t start = 0;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4)
        return engine::Fail("'" + std::string(text) + "' is not a version: it needs two to four parts");
    Version version;
    // Parts fill the fields in this order, and those beyond the text keep their defaults: "2.6"
    // leaves build and revision at -1.
    int* fields[] = {&version.major, &version.minor, &version.build, &version.revision};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::optional<int> value = ParsePart(parts[i]);
        if (!value)
            return engine::Fail("'" + std::string(text) + "' is not a version: part '" + std::string(parts[i]) +
                                "' is not a whole number");
        *fields[i] = *value;
    }
    return version;
}

engine::Result<Version> Version::ParseTag(std::string_view text) {
    if (text.starts_with('v')) text.remove_prefix(1);
    return Parse(text.substr(0, text.find('-')));
}

Version Version::FromAIVersionText(std::string_view text) {
    const engine::Result<Version> parsed = text.empty() ? engine::Fail("the version text is empty") : ParseTag(text);
    if (parsed) return *parsed;
    engine::Log::Warning("Tried to convert version " + engine::Excerpt(text, kQuotedBytes) +
                         ", with error: " + engine::Excerpt(parsed.error(), kQuotedBytes));
    // This orders below gen3Version, so a record with an unreadable AI version gets the Gen2 rig.
    return Version{1, 0, 0};
}

std::string Version::ToString() const {
    std::string text = std::to_string(major) + "." + std::to_string(minor);
    if (build >= 0) text += "." + std::to_string(build);
    // A revision is written only after a build, since alone it would read back as the build.
    if (build >= 0 && revision >= 0) text += "." + std::to_string(revision);
    return text;
}

}  // namespace quorrix
