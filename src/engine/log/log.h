#pragma once
// The engine's log: five severities, a severity filter and pluggable sinks.
// Messages below the filter are dropped before any sink sees them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info = 0, Warning = 1, Error = 2, Assert = 3, Exception = 4 };

const char* LogTypeName(LogType type);

struct LogEntry {
    LogType type;
    std::string message;
};

class Log {
  public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view message) { Write(LogType::Info, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Assert(std::string_view message) { Write(LogType::Assert, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, message); }
    static void Write(LogType type, std::string_view message);

    // Lowest severity that is written (Info writes everything).
    static void SetFilter(LogType lowest);
    static LogType GetFilter();
    // Fixes the filter (the command line's --log-level): later SetFilter calls
    // leave it as it is until UnlockFilter.
    static void LockFilter(LogType lowest);
    static void UnlockFilter();

    // Sinks get every entry that passes the filter. The console sink (standard
    // error) is installed by default; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetConsoleEnabled(bool enabled);
};

// Collects log entries for a test while it lives; also lets everything through
// the filter's current setting unchanged.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;  // any entry containing text
    bool Contains(LogType type, std::string_view text) const;
    int Count(LogType type) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
    int sink_ = -1;
};

}  // namespace engine
