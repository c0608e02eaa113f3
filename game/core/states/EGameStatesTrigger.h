#pragma once
// What gameplay code fires at the state machine; the current state's transition
// list decides where it leads. 7 and 8 are deliberately unassigned.
#include <cstdint>

#include "engine/content/FieldVisitor.h"

namespace game {

enum class EGameStatesTrigger : int32_t {
    ToMenu = 0,
    Next = 1,
    Win = 2,
    Lose = 3,
    Revive = 4,
    Restart = 5,
    Pause = 6,
    Departure = 9,
};

const char* ToString(EGameStatesTrigger trigger);

} // namespace game

template <> struct engine::EnumInfo<game::EGameStatesTrigger> {
    static constexpr const char* names[] = {"ToMenu", "Next", "Win", "Lose", "Revive", "Restart", "Pause", "Departure"};
    static constexpr int32_t values[] = {0, 1, 2, 3, 4, 5, 6, 9};
};
