#pragma once
// Every window the game can open. Values are fixed: they name windows in
// content and logs.
#include <cstdint>
#include <string_view>

#include "engine/content/FieldVisitor.h"

namespace game {

enum class EWindowType : int32_t {
    ExampleWithParam = -2,
    Example = -1,
    None = 0,
    Menu = 1,
    Game = 2,
    Lose = 3,
    Win = 4,
    Pause = 5,
    Loading = 6,
    UpgradeWindow = 7,
    MoneyRewardWindow = 8,
    HireWindow = 9,
    MapWindow = 10,
};

// The member name ("MapWindow"); the number for values outside the enumeration.
std::string_view ToString(EWindowType type);

} // namespace game

template <> struct engine::EnumInfo<game::EWindowType> {
    static constexpr const char* names[] = {"ExampleWithParam", "Example", "None", "Menu", "Game", "Lose", "Win",
                                            "Pause", "Loading", "UpgradeWindow", "MoneyRewardWindow", "HireWindow",
                                            "MapWindow"};
    static constexpr int32_t values[] = {-2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};
