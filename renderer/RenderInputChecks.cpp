/*
 * Tests and rewrites text one byte at a time against a small ASCII set. The three checks return a
 * verdict and change nothing, while the other two functions return a cleaned copy.
 */
#include "renderer/RenderInputChecks.h"

#include <algorithm>

namespace quorrix {

namespace {

constexpr std::size_t kLongestSceneId = 20;
constexpr std::size_t kLongestFileName = 255;
constexpr std::size_t kLongestNamePart = 64;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The slash is missing from this set, which is what keeps folders out of the accepted names.
bool IsNameCharacter(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_' || c == '-';
}

}  // namespace

bool RenderInputChecks::IsSceneId(std::string_view text) {
    return !text.empty() && text.size() <= kLongestSceneId && std::all_of(text.begin(), text.end(), IsDigit);
}

// The first-character test also rejects "..", while dots further in pass, as in "a..b".
bool RenderInputChecks::IsBareFileName(std::string_view text) {
    return !text.empty() && text.size() <= kLongestFileName && text.front() != '.' && text.front() != '-' &&
           std::all_of(text.begin(), text.end(), IsNameCharacter);
}

// The ending is case-sensitive: "a.mp4" passes and "a.MP4" does not.
bool RenderInputChecks::IsVideoFileName(std::string_view text) {
    constexpr std::string_view extension = ".mp4";
    return IsBareFileName(text) && text.size() > extension.size() && text.ends_with(extension);
}

// For example "../x y" becomes ".._x_y" and then "_._x_y". Different texts can give the same part,
// such as "a b" and "a_b".
std::string RenderInputChecks::FileNamePart(std::string_view text) {
    std::string part(text.substr(0, kLongestNamePart));
    for (char& c : part)
        if (!IsNameCharacter(c)) c = '_';
    // A leading dot would hide the file, a leading dash would read as a program option.
    if (!part.empty() && (part.front() == '.' || part.front() == '-')) part.front() = '_';
    return part.empty() ? "_" : part;
}

std::string RenderInputChecks::WithoutQuery(std::string_view url) {
    return std::string(url.substr(0, url.find_first_of("?#")));
}

}  // namespace quorrix
