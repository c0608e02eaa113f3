#pragma once
// Which authored record serves an island index: the level list one to one,
// then the repeat list indexed by the island index itself (not by the distance
// past the last level) modulo its length.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace game {

struct LevelPick {
    bool fromRepeatList = false;
    size_t index = 0;
    bool operator==(const LevelPick&) const = default;
};

// Empty when no record can serve `islandIndex` (negative index, or past the
// levels with an empty repeat list).
std::optional<LevelPick> PickLevel(int32_t islandIndex, size_t levelCount, size_t repeatCount);

} // namespace game
