/*
 * Keeps a flat list of options in the order they were added; categories are derived from it on
 * request, and an owner pointer is only compared, to find what to remove.
 */
#include "engine/debug/DebugPanel.h"

#include <algorithm>

namespace engine {

void DebugPanel::AddOption(const void* owner, std::string category, std::string name, std::function<void()> action) {
    _options.push_back({owner, std::move(category), std::move(name), std::move(action)});
}

void DebugPanel::RemoveOptions(const void* owner) {
    std::erase_if(_options, [owner](const DebugOption& o) { return o.owner == owner; });
}

std::vector<std::string> DebugPanel::Categories() const {
    std::vector<std::string> out;
    for (auto& o : _options)
        if (std::find(out.begin(), out.end(), o.category) == out.end()) out.push_back(o.category);
    return out;
}

// The first match in adding order wins; an option with an empty action still counts as found and
// returns true.
bool DebugPanel::Invoke(std::string_view category, std::string_view name) {
    for (auto& o : _options)
        if (o.category == category && o.name == name) {
            auto action = o.action; // the action may remove options
            if (action) action();
            return true;
        }
    return false;
}

} // namespace engine
