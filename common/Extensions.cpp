/*
 * Gathers helpers for shortening text, adjusting like counts and calling functions later. The text
 * helpers count UTF-8 characters rather than bytes. The call-later helpers wrap a small coroutine
 * that waits and then calls, and start it on the host, whose handle they return.
 */
#include "common/Extensions.h"

#include "engine/core/WholeNumber.h"

#include <cctype>
#include <stdexcept>

namespace quorrix {
namespace {

// Byte offset after `count` UTF-8 characters, so a cut never splits a character.
std::size_t Utf8Prefix(const std::string& text, std::size_t count) {
    // Each round steps over one lead byte and its continuation bytes (10xxxxxx): in "aéb" two
    // characters end at offset 3, since "é" takes two bytes.
    std::size_t offset = 0;
    for (std::size_t seen = 0; offset < text.size() && seen < count; ++seen) {
        ++offset;
        while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
    }
    return offset;
}

// Counts the bytes that begin a character, so the four bytes of "aéb" give 3.
std::size_t Utf8Length(const std::string& text) {
    std::size_t length = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++length;
    return length;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

engine::Routine Delayed(float seconds, std::function<void()> call) {
    co_await engine::WaitSeconds{seconds};
    // An empty function is tolerated here, as calling one would throw std::bad_function_call.
    if (call) call();
}

engine::Routine AfterFrames(int frames, std::function<void()> call) {
    // With a count of zero or less the loop is skipped and the call is made without waiting.
    for (int i = 0; i < frames; ++i) co_await engine::EndOfFrame{};
    if (call) call();
}

engine::Routine AfterCondition(std::function<bool()> predicate, std::function<void()> call) {
    co_await engine::WaitUntil{std::move(predicate)};
    if (call) call();
}

}  // namespace

std::string Extensions::AbbreviateIfTooLong(const std::string& input, int maxChar) {
    // A negative limit means no shortening. The dots come on top of the limit: "abcdef" with 4
    // gives "abcd...", seven characters.
    if (input.empty() || maxChar < 0 || Utf8Length(input) <= static_cast<std::size_t>(maxChar)) return input;
    return input.substr(0, Utf8Prefix(input, static_cast<std::size_t>(maxChar))) + "...";
}

std::string Extensions::ProcessText(const std::string& likes, int delta) {
    // A lowercase k or m anywhere marks the count as abbreviated; uppercase letters are not
    // recognised and go on to the parser.
    if (likes.find_first_of("km") != std::string::npos) return likes;
    std::string_view digits = Trim(likes);
    // Blanks around the number and one leading plus are dropped first, so " +12 " with delta 1
    // gives "13", without the plus.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const std::optional<long long> value = engine::ParseWholeNumber<long long>(digits);
    if (!value) throw std::invalid_argument("Input string was not in a correct format: " + likes);
    return std::to_string(*value + delta);
}

engine::Transform* Extensions::FindDeepChild(const engine::Transform& origin, std::string_view name) {
    return origin.FindDeep(name);
}

engine::RoutineHandle Extensions::CallDelayed(engine::Behaviour& host, float seconds, std::function<void()> call) {
    return host.StartRoutine(Delayed(seconds, std::move(call)));
}

engine::RoutineHandle Extensions::CallNextFrame(engine::Behaviour& host, std::function<void()> call) {
    return CallAfterFrames(host, 1, std::move(call));
}

engine::RoutineHandle Extensions::CallAfterFrames(engine::Behaviour& host, int frames, std::function<void()> call) {
    return host.StartRoutine(AfterFrames(frames, std::move(call)));
}

engine::RoutineHandle Extensions::CallAfterCondition(engine::Behaviour& host, std::function<bool()> predicate,
                                                     std::function<void()> call) {
    return host.StartRoutine(AfterCondition(std::move(predicate), std::move(call)));
}

}  // namespace quorrix
