/*
 * Passes each message to stderr and to the registered sinks under one mutex, which also guards the
 * sink list and the stderr settings. LogCapture is itself such a sink: its constructor registers a
 * callback that appends to its own entry list, and its query methods read that list under a second
 * mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    LogLevel stderrLevel = LogLevel::Debug;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

// A sink must not call back into Log, because the non-recursive mutex is held while sinks run. The
// minimum level limits stderr alone; sinks receive every level.
void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.stderrEnabled && level >= s.stderrLevel)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    for (auto& [id, sink] : s.sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetStderrLevel(LogLevel minimum) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = minimum;
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().stderrEnabled = enabled;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : _state(std::make_unique<State>()) {
    // The callback keeps a bare pointer to the state. It stays valid because the destructor
    // removes the sink, waiting for any write in progress, before the state is freed.
    State* st = _state.get();
    _sink = Log::AddSink([st](LogLevel l, std::string_view t) {
        std::lock_guard lock(st->mutex);
        st->entries.push_back({l, std::string(t)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_state->mutex);
    return _state->entries;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

// Matches by substring, so an empty text counts every entry of that level.
int LogCapture::Count(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_state->mutex);
    int n = 0;
    for (const auto& e : _state->entries)
        if (e.level == level && e.text.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(_state->mutex);
    _state->entries.clear();
}

}  // namespace engine
