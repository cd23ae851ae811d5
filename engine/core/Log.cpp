#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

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
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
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
