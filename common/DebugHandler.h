#pragma once

#include "common/DebugLevel.h"
#include "engine/core/Object.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quorrix {

// The gate in front of the platform log: a line is written only when its level is All, in every build.
// The message forms take the level last, the format forms first; formats use "{0}", "{1}" ... placeholders.
class DebugHandler {
public:
    static void Log(std::string_view message, const engine::Object* context, DebugLevel level);
    static void Log(std::string_view message, DebugLevel level);
    static void Warning(std::string_view message, const engine::Object* context, DebugLevel level);
    static void Warning(std::string_view message, DebugLevel level);
    static void Error(std::string_view message, const engine::Object* context, DebugLevel level);
    static void Error(std::string_view message, DebugLevel level);

    template <class... Args>
    static void LogFormat(DebugLevel level, const engine::Object* context, std::string_view format, const Args&... args) {
        if (level == DebugLevel::All) Log(Format(format, {Text(args)...}), context, level);
    }
    template <class... Args>
    static void LogFormat(DebugLevel level, std::string_view format, const Args&... args) {
        LogFormat(level, nullptr, format, args...);
    }
    template <class... Args>
    static void WarningFormat(DebugLevel level, const engine::Object* context, std::string_view format,
                              const Args&... args) {
        if (level == DebugLevel::All) Warning(Format(format, {Text(args)...}), context, level);
    }
    template <class... Args>
    static void WarningFormat(DebugLevel level, std::string_view format, const Args&... args) {
        WarningFormat(level, nullptr, format, args...);
    }
    template <class... Args>
    static void ErrorFormat(DebugLevel level, const engine::Object* context, std::string_view format, const Args&... args) {
        if (level == DebugLevel::All) Error(Format(format, {Text(args)...}), context, level);
    }
    template <class... Args>
    static void ErrorFormat(DebugLevel level, std::string_view format, const Args&... args) {
        ErrorFormat(level, nullptr, format, args...);
    }

    // "{n}" replaced by the n-th argument; a placeholder without an argument stays as written.
    static std::string Format(std::string_view format, const std::vector<std::string>& args);

private:
    template <class T>
    static std::string Text(const T& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};

}  // namespace quorrix
