#pragma once
// Our local stand-in for the publisher's analytics SDK. The real SDK is a
// closed component outside the game; this one keeps the latest events in
// memory (tests and the debug panel read them; a long session sends two a
// minute, so past kKeptEvents, about an hour's worth, the oldest go) and
// appends each as one JSON line —
// {"time":..., "kind":..., "id":..., "args":[...]} — to analytics.jsonl in the
// persistent data folder once a folder is set. Process-wide, like the SDK it replaces.
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace game {

using SdkValue = std::variant<bool, int64_t, std::string>;

struct SdkEvent {
    std::string kind; // "unlock", "upgrade", "location_start", ... (see AnalyticsManager)
    std::string id;   // the event identifier, "" for kinds without one
    std::vector<SdkValue> args; // the remaining arguments, in call order
};

class PublisherSdk {
public:
    // Returns at once; the stand-in has nothing to wait for.
    static void Start();
    static bool IsStarted();

    // Folder that receives analytics.jsonl; empty keeps events in memory only.
    static void SetDataFolder(std::filesystem::path folder);

    static constexpr size_t kKeptEvents = 128;

    static void Send(SdkEvent event);
    // The latest events sent, oldest first: at most kKeptEvents.
    static const std::vector<SdkEvent>& Events();
    static void ClearEvents();
};

// Entry point the loading sequence calls, named as in the publisher's package.
struct SdkManualStart {
    static void StartSDK() { PublisherSdk::Start(); }
};

} // namespace game
