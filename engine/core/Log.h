#pragma once

#include "engine/core/SystemState.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Runtime;

enum class LogLevel { Info, Warning, Error };

// The platform log. It writes to standard error (standard output may be the host channel);
// tests add a sink to read what was logged. Each message is one console line, its control characters
// escaped ("\n", "\x1b") and its length capped; sinks get the message as given. Sinks and the console switch belong to the running runtime;
// with none, lines still go to standard error. Any thread may log.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static int sinkCount();
    // Standard error output on or off (tests that expect errors keep their output quiet).
    static void SetConsoleEnabled(bool enabled);

private:
    friend class Runtime;
    // Each runtime starts with no sinks and the console on.
    static SystemState NewSystem();
};

}  // namespace engine
