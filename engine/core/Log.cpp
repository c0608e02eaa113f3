/*
 * Filters log lines by level, then prints them to stderr and copies them into the attached
 * LogCaptures. Info, Warning and Error all go through Log::Write, which reads one shared LogState.
 * A capture registers itself there when constructed and leaves when destroyed, so it holds only
 * lines written during its life.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
struct LogState {
    ELogLevel minimum = ELogLevel::Info;
    bool toStderr = true;
    std::vector<LogCapture*> captures;
};
// The function-local static is built on first use, so code that logs while other globals are still
// being constructed finds a ready state.
LogState& State() {
    static LogState state;
    return state;
}
const char* LevelName(ELogLevel level) {
    switch (level) {
    case ELogLevel::Info: return "info";
    case ELogLevel::Warning: return "warning";
    case ELogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

void Log::Info(std::string_view m, const void* c) { Write(ELogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const void* c) { Write(ELogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const void* c) { Write(ELogLevel::Error, m, c); }

void Log::Write(ELogLevel level, std::string_view message, const void* context) {
    LogState& s = State();
    // Levels compare by enum value: a minimum of Warning drops Info and keeps Warning itself.
    if (level < s.minimum) return;
    // A string_view need not end in a null, so the length is passed along with the pointer.
    if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
    for (LogCapture* c : s.captures) c->_entries.push_back({level, std::string(message), context});
}

void Log::SetMinimumLevel(ELogLevel level) { State().minimum = level; }
void Log::SetStderrEnabled(bool enabled) { State().toStderr = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }
// The list holds raw pointers; without this removal the next Write would append to a destroyed
// capture.
LogCapture::~LogCapture() {
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(std::string_view text, ELogLevel level) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}
bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}
int LogCapture::Count(ELogLevel level) const {
    return int(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}
std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (const auto& e : _entries) out.push_back(e.message);
    return out;
}

} // namespace engine
