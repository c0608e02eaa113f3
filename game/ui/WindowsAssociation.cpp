#include "game/ui/WindowsAssociation.h"

namespace game {

const std::vector<std::pair<EWindowType, std::string>>& WindowsAssociation::WindowsUIDS() {
    // Prefab keys (file names under content/ui/windows); readable names
    // instead of opaque identifiers, since content files are named by key.
    static const std::vector<std::pair<EWindowType, std::string>> table = {
        {EWindowType::Example, "example-window"},
        {EWindowType::ExampleWithParam, "example-window-with-data"},
        {EWindowType::MoneyRewardWindow, "money-reward-window"},
        {EWindowType::Game, "game-window"},
        {EWindowType::HireWindow, "hire-window"},
        {EWindowType::Loading, "loading-window"},
        {EWindowType::MapWindow, "map-window"},
        {EWindowType::UpgradeWindow, "upgrade-window"},
    };
    return table;
}

const std::string* WindowsAssociation::Find(EWindowType type) {
    for (auto& [t, key] : WindowsUIDS())
        if (t == type) return &key;
    return nullptr;
}

} // namespace game
