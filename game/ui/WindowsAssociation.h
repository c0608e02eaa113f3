#pragma once
// Which window template (prefab asset key) each window type is made from;
// types without a window (None, Menu, Lose, Win, Pause) have no entry.
#include <string>
#include <utility>
#include <vector>

#include "game/common/EWindowType.h"

namespace game {

class WindowsAssociation {
public:
    // In the order the table is filled: Example, ExampleWithParam,
    // MoneyRewardWindow, Game, HireWindow, Loading, MapWindow, UpgradeWindow.
    static const std::vector<std::pair<EWindowType, std::string>>& WindowsUIDS();
    // Null when the type has no window.
    static const std::string* Find(EWindowType type);
};

} // namespace game
