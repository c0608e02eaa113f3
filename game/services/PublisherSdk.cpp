/*
 * Records analytics events in one process-wide state, created on first use. Send writes an event
 * to disk first, if a folder is set, and then moves it into the in-memory list. A failed file open
 * does not stop the event from being kept in memory. Start only sets a flag, which Send does not
 * check.
 */
#include "game/services/PublisherSdk.h"

#include <chrono>
#include <cstddef>
#include <fstream>

#include "engine/core/Log.h"

namespace game {

namespace {

struct SdkState {
    bool started = false;
    std::filesystem::path folder;
    std::vector<SdkEvent> events;
    // Set on the first failed open and not cleared by ClearEvents, so the warning appears once per
    // process.
    bool reportedWriteError = false;
};

SdkState& State() {
    static SdkState state;
    return state;
}

void AppendEscaped(std::string& out, const std::string& s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

std::string ToJsonLine(const SdkEvent& e) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    // Adding 1000 and dropping the first digit keeps the leading zeros: 5005 ms gives "5", then
    // 1005 cut to "005", so 5.005.
    std::string line = "{\"time\":" + std::to_string(ms / 1000) + "." + std::to_string(1000 + ms % 1000).substr(1);
    line += ",\"kind\":";
    AppendEscaped(line, e.kind);
    line += ",\"id\":";
    AppendEscaped(line, e.id);
    line += ",\"args\":[";
    for (size_t i = 0; i < e.args.size(); ++i) {
        if (i) line += ',';
        const SdkValue& v = e.args[i];
        if (auto* b = std::get_if<bool>(&v)) line += *b ? "true" : "false";
        else if (auto* n = std::get_if<int64_t>(&v)) line += std::to_string(*n);
        else AppendEscaped(line, std::get<std::string>(v));
    }
    line += "]}\n";
    return line;
}

} // namespace

void PublisherSdk::Start() { State().started = true; }
bool PublisherSdk::IsStarted() { return State().started; }
void PublisherSdk::SetDataFolder(std::filesystem::path folder) { State().folder = std::move(folder); }
const std::vector<SdkEvent>& PublisherSdk::Events() { return State().events; }
void PublisherSdk::ClearEvents() { State().events.clear(); }

void PublisherSdk::Send(SdkEvent event) {
    SdkState& s = State();
    if (!s.folder.empty()) {
        // Opened and closed for each event, so a line is handed to the system before Send returns.
        std::ofstream out(s.folder / "analytics.jsonl", std::ios::app | std::ios::binary);
        if (out) {
            out << ToJsonLine(event);
        } else if (!s.reportedWriteError) {
            // Analytics must never disturb play: report once, keep the events in memory.
            s.reportedWriteError = true;
            engine::Log::Warning("Analytics: cannot append to " + (s.folder / "analytics.jsonl").string());
        }
    }
    // Bounded: the oldest quarter goes at once, so dropping stays rare and the
    // list's storage stops growing.
    if (s.events.size() >= kKeptEvents)
        s.events.erase(s.events.begin(), s.events.begin() + std::ptrdiff_t(kKeptEvents / 4));
    s.events.push_back(std::move(event));
}

} // namespace game
