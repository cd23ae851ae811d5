/*
 * Filters log lines by level, appends the name of the object concerned and fills numbered
 * placeholders. The public calls all end in Write, which drops a line unless its level is All; the
 * overloads without a context pass null.
 */
#include "common/DebugHandler.h"

#include "engine/core/Log.h"
#include "engine/core/WholeNumber.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"


namespace quorrix {
namespace {

std::string WithContext(std::string_view message, const engine::Object* context) {
    std::string line(message);
    // A null context fails both casts, so the message goes out without a suffix.
    if (const auto* object = dynamic_cast<const engine::SceneObject*>(context)) line += " (" + object->name() + ")";
    else if (const auto* component = dynamic_cast<const engine::Component*>(context)) line += " (" + component->name() + ")";
    return line;
}

void Write(engine::LogLevel logLevel, std::string_view message, const engine::Object* context, DebugLevel level) {
    if (level != DebugLevel::All) return;
    engine::Log::Write(logLevel, WithContext(message, context));
}

}  // namespace

void DebugHandler::Log(std::string_view message, const engine::Object* context, DebugLevel level) {
    Write(engine::LogLevel::Info, message, context, level);
}
void DebugHandler::Log(std::string_view message, DebugLevel level) { Log(message, nullptr, level); }

void DebugHandler::Warning(std::string_view message, const engine::Object* context, DebugLevel level) {
    Write(engine::LogLevel::Warning, message, context, level);
}
void DebugHandler::Warning(std::string_view message, DebugLevel level) { Warning(message, nullptr, level); }

void DebugHandler::Error(std::string_view message, const engine::Object* context, DebugLevel level) {
    Write(engine::LogLevel::Error, message, context, level);
}
void DebugHandler::Error(std::string_view message, DebugLevel level) { Error(message, nullptr, level); }

// Copies the text piece by piece, replacing placeholders on the way: "{0} of {1}" with the single
// argument "3" gives "3 of {1}". Inserted arguments are not scanned again, so braces inside them
// stay as they are.
std::string DebugHandler::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t open = format.find('{', i);
        // Without an opening brace, close becomes npos too, so one test below covers both a
        // missing and an unclosed brace.
        const std::size_t close = open == std::string_view::npos ? open : format.find('}', open);
        if (close == std::string_view::npos) {
            out += format.substr(i);
            break;
        }
        out += format.substr(i, open - i);
        const std::optional<std::size_t> index =
            engine::ParseWholeNumber<std::size_t>(format.substr(open + 1, close - open - 1));
        // Doubling is no escape: in "{{0}}" the index text is "{0", which is no number, so the
        // braces stay.
        if (index && *index < args.size()) out += args[*index];
        else out += format.substr(open, close - open + 1);
        i = close + 1;
    }
    return out;
}

}  // namespace quorrix
