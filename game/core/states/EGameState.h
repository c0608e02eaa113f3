#pragma once
// Top-level flow states. The member names are written into the transition log.
#include <cstdint>

#include "engine/content/FieldVisitor.h"

namespace game {

enum class EGameState : int32_t {
    None = -1,
    Menu = 0,
    LoadingIslandState = 1,
    ShipArrivingState = 2,
    StartGame = 3,
    InGame = 4,
    ShipDepartureState = 5,
    Win = 6,
    Lose = 7,
    Restart = 8,
    Revive = 9,
    Pause = 10,
};

// Member name, or "EGameState(<n>)" for a value outside the enumeration.
const char* ToString(EGameState state);

} // namespace game

template <> struct engine::EnumInfo<game::EGameState> {
    static constexpr const char* names[] = {"None",  "Menu", "LoadingIslandState", "ShipArrivingState",
                                            "StartGame", "InGame", "ShipDepartureState", "Win",
                                            "Lose",  "Restart", "Revive", "Pause"};
    static constexpr int32_t values[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};
