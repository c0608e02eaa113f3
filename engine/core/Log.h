#pragma once
// Game log: error, warning and information lines with an optional context object
// (whoever the message is about). Lines go to every attached sink; stderr by default.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ELogLevel : int { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    ELogLevel level;
    std::string message;
    const void* context; // not owned; may be dangling after the call, compare only
};

class Log {
public:
    static void Info(std::string_view message, const void* context = nullptr);
    static void Warning(std::string_view message, const void* context = nullptr);
    static void Error(std::string_view message, const void* context = nullptr);
    static void Write(ELogLevel level, std::string_view message, const void* context = nullptr);

    // Lines below this level are dropped (stderr and captures alike).
    static void SetMinimumLevel(ELogLevel level);
    // stderr output can be silenced, e.g. by tests that capture instead.
    static void SetStderrEnabled(bool enabled);
};

// Collects every log line written while it lives; tests read `entries`.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    bool Contains(std::string_view text, ELogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(ELogLevel level) const;
    // Messages only, in order: handy for EXPECT_EQ on a log sequence.
    std::vector<std::string> Messages() const;
    void Clear() { _entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> _entries;
};

} // namespace engine
