#pragma once
// Development options shown as buttons by category ("Currencies", "Level"...).
// Owners register their options and take them away again by owner; the ImGui
// front end (DebugOverlay, development builds only) draws them. Release builds
// keep this small registry so callers need no #ifdefs, but never show it.
//
//   panel.AddOption(this, "Currencies", "Add100Coins", [this] { Add100Coins(); });
//   panel.RemoveOptions(this);
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DebugOption {
    const void* owner;
    std::string category;
    std::string name;
    std::function<void()> action;
};

class DebugPanel {
public:
    void AddOption(const void* owner, std::string category, std::string name, std::function<void()> action);
    void RemoveOptions(const void* owner);
    const std::vector<DebugOption>& Options() const { return _options; }
    // Categories in the order their first option was added.
    std::vector<std::string> Categories() const;
    // Runs the option as a button press would; false when there is none.
    bool Invoke(std::string_view category, std::string_view name);

    bool IsOpen() const { return _open; }
    void SetOpen(bool open) { _open = open; }
    void Toggle() { _open = !_open; }

    // True in development builds, where the panel can be shown at all.
    static constexpr bool Available() {
#ifdef DRILL_DEVELOPMENT_BUILD
        return true;
#else
        return false;
#endif
    }

private:
    std::vector<DebugOption> _options;
    bool _open = false;
};

} // namespace engine
