#include "engine/core/Log.h"

#include "engine/core/Excerpt.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
    ~LogState();
};

// Guards the installed state as well: a thread that is logging while its runtime ends finishes first.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

// The console switch while no runtime runs; guarded by LogMutex.
bool consoleWithoutRuntime = true;

LogState::~LogState() { std::lock_guard lock(LogMutex()); }

LogState& State() { return Installed<LogState>::Get("engine::Log"); }

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

// A console line holds at most this much of a message, so a huge name cannot flood the terminal.
constexpr std::size_t kConsoleMessageBytes = 4096;

// The message as one console line: control characters escaped, so that text from outside can neither
// forge a line nor steer the terminal.
std::string ConsoleLine(LogLevel level, std::string_view message) {
    std::string line = Prefix(level);
    for (const char c : Excerpt(message, kConsoleMessageBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') line += "\\n";
        else if (byte == '\r') line += "\\r";
        else if (byte == '\t') line += "\\t";
        else if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
    line += '\n';
    return line;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(LogMutex());
        LogState* state = Installed<LogState>::Find();
        if (state ? state->console : consoleWithoutRuntime) {
            const std::string line = ConsoleLine(level, message);
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
        if (state) sinks = state->sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    LogState& state = State();
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(LogMutex());
    State().sinks.erase(id);
}

int Log::sinkCount() {
    std::lock_guard lock(LogMutex());
    return static_cast<int>(State().sinks.size());
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(LogMutex());
    if (LogState* state = Installed<LogState>::Find())
        state->console = enabled;
    else
        consoleWithoutRuntime = enabled;
}

SystemState Log::NewSystem() { return SystemState::Make<LogState>(); }

}  // namespace engine
