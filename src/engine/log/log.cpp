#include "engine/log/log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;  // worker threads may log too
    LogType filter = LogType::Info;
    bool console = true;
    bool locked = false;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Info:
            return "info";
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
        case LogType::Assert:
            return "assert";
        case LogType::Exception:
            return "exception";
    }
    return "?";
}

void Log::Write(LogType type, std::string_view message) {
    LogState& s = State();
    std::vector<std::pair<int, Sink>> sinks;
    bool console;
    {
        std::lock_guard lock(s.mutex);
        if (static_cast<int>(type) < static_cast<int>(s.filter)) return;
        sinks = s.sinks;
        console = s.console;
    }
    LogEntry entry{type, std::string(message)};
    if (console) {
        std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()),
                     message.data());
    }
    for (auto& [id, sink] : sinks) sink(entry);
}

void Log::SetFilter(LogType lowest) {
    std::lock_guard lock(State().mutex);
    if (!State().locked) State().filter = lowest;
}

void Log::LockFilter(LogType lowest) {
    std::lock_guard lock(State().mutex);
    State().filter = lowest;
    State().locked = true;
}

void Log::UnlockFilter() {
    std::lock_guard lock(State().mutex);
    State().locked = false;
}

LogType Log::GetFilter() {
    std::lock_guard lock(State().mutex);
    return State().filter;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](auto& p) { return p.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

LogCapture::LogCapture() {
    sink_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
    for (auto& e : entries_)
        if (e.type == type && e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (auto& e : entries_) n += e.type == type;
    return n;
}

}  // namespace engine
